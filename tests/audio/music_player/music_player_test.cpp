// The song's player: where its tracks come from, when a load completes or fails, and the two
// tracks moving together.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "catalogue/song.h"
#include "engine/audio/audio_decode.h"
#include "engine/engine.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/time/jobs.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

eng::AudioClipPtr Tone(float seconds, float value = 0.25f) {
    return eng::AudioClip::FromPcm(
        "tone", std::vector<float>(static_cast<size_t>(seconds * 48000), value), 1, 48000);
}

std::shared_ptr<Song> MakeSong(const std::string& id, bool hasVocal) {
    auto song = std::make_shared<Song>();
    song->id = id;
    song->hasVocal = hasVocal;
    return song;
}

// An engine with its own content root and data folder, each with an empty MusicData folder.
class MusicPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (std::string("music_player_") + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content" / "MusicData");
        std::filesystem::create_directories(root_ / "data" / "MusicData");
        previousRoot_ = eng::ContentRoot();
        previousData_ = eng::DataFolder();
        eng::SetContentRoot(root_ / "content");
        eng::SetDataFolder(root_ / "data");
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        engine_ = std::make_unique<eng::Engine>();
        player_ = eng::CreateObject("Music")->AddComponent<MusicPlayer>();
        completedSub_ = player_->onLoadMusicCompleted.Subscribe([this] { ++completed; });
        errorSub_ = player_->onLoadMusicError.Subscribe([this] { ++errors; });
    }
    void TearDown() override {
        engine_.reset();
        eng::SetContentRoot(previousRoot_);
        eng::SetDataFolder(previousData_);
        eng::SetSettings(nullptr);
        std::filesystem::remove_all(root_);
    }

    // An mp3 of constant level under <folder>/MusicData.
    void WriteMp3(const std::string& folder, const std::string& name, float seconds) {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        const auto path = root_ / folder / "MusicData" / (name + ".mp3");
        SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        std::vector<float> pcm(static_cast<size_t>(seconds * 48000), 0.25f);
        sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
        sf_close(f);
    }
    void WriteGarbage(const std::string& name) {
        std::ofstream(root_ / "content" / "MusicData" / (name + ".mp3"), std::ios::binary)
            << std::string(4096, '\x5a');
    }
    float DecodedLength(const std::filesystem::path& path) {
        eng::AudioDecodeResult r = eng::DecodeAudioFile(path);
        EXPECT_TRUE(r.ok()) << r.error;
        return r.ok() ? r.clip->length() : -1.0f;
    }
    // Frames until the load settles; decodes are awaited before each frame, so the count of
    // frames does not depend on the machine's speed.
    void Settle(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            eng::JoinJobs();
            engine_->Frame(kDt);
        }
    }

    std::filesystem::path root_, previousRoot_, previousData_;
    std::unique_ptr<eng::Engine> engine_;
    MusicPlayer* player_ = nullptr;
    int completed = 0, errors = 0;
    eng::Subscription completedSub_, errorSub_;
};

TEST_F(MusicPlayerTest, ASongWithVocalsLoadsBothFilesAndCompletesOnceWhenTheLaterArrives) {
    WriteMp3("content", "duet_Inst", 1.0f);
    WriteMp3("content", "duet_Voices", 1.0f);
    eng::LogCapture log;
    player_->LoadSongAudio(MakeSong("duet", true), StageMusic{});
    EXPECT_EQ(completed, 0);
    Settle();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(player_->loadCompleted());
    EXPECT_TRUE(player_->playsVocal());
    EXPECT_TRUE(log.Contains("Load song complete  audio 1  audio 2"));
    EXPECT_TRUE(log.Contains("load from directory :: path :: file://" +
                             (root_ / "content" / "MusicData" / "duet_Inst.mp3").string()));
    EXPECT_FLOAT_EQ(player_->GetLength(),
                    DecodedLength(root_ / "content" / "MusicData" / "duet_Inst.mp3"));
}

TEST_F(MusicPlayerTest, TheDataFolderCopyOfATrackWinsOverTheBuiltInOne) {
    WriteMp3("content", "solo", 1.0f);
    WriteMp3("data", "solo", 2.0f);
    player_->LoadSongAudio(MakeSong("solo", false), StageMusic{});
    Settle();
    ASSERT_EQ(completed, 1);
    EXPECT_FALSE(player_->playsVocal());
    EXPECT_FLOAT_EQ(player_->GetLength(), DecodedLength(root_ / "data" / "MusicData" / "solo.mp3"));
    EXPECT_GT(player_->GetLength(), 1.5f);
}

TEST_F(MusicPlayerTest, AMissingEmptyOrCorruptInstrumentalIsReportedAndTheLoadEnds) {
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // of broken_Inst.mp3; none: no such file
        const char* fileId;
        const char* error;  // part of loadError()
    };
    const Case cases[] = {
        {"missing", std::nullopt, "", "MusicData/broken_Inst.mp3 is missing"},
        {"empty", "", "", "broken_Inst.mp3 is empty"},
        {"corrupt", std::string(4096, '\x5a'), "", "broken_Inst.mp3 is not audio the game can play"},
        {"unsafe name", std::nullopt, "../escape", "../escape_Inst.mp3 is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completed = errors = 0;
        const auto inst = root_ / "content" / "MusicData" / "broken_Inst.mp3";
        std::filesystem::remove(inst);
        if (c.bytes) std::ofstream(inst, std::ios::binary) << *c.bytes;
        WriteMp3("content", "broken_Voices", 0.5f);
        auto song = MakeSong("broken", true);
        song->fileId = c.fileId;
        eng::LogCapture log;
        player_->LoadSongAudio(song, StageMusic{});
        Settle(10);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(player_->loadCompleted());
        EXPECT_EQ(player_->GetLength(), 0.0f);
        EXPECT_NE(player_->loadError().find(c.error), std::string::npos) << player_->loadError();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.error));
    }
    WriteMp3("content", "fine", 0.5f);
    player_->LoadSongAudio(MakeSong("fine", false), StageMusic{});
    Settle(10);
    EXPECT_TRUE(player_->loadError().empty()) << "a new load starts clean";
}

TEST_F(MusicPlayerTest, AVocalSongWithoutAUsableVoiceTrackPlaysItsInstrumentalAlone) {
    struct Case {
        const char* what;
        bool garbage;
    };
    for (const Case& c : {Case{"voice missing", false}, {"voice corrupt", true}}) {
        SCOPED_TRACE(c.what);
        completed = errors = 0;
        WriteMp3("content", c.garbage ? "torn_Inst" : "half_Inst", 1.0f);
        if (c.garbage) WriteGarbage("torn_Voices");
        auto song = MakeSong(c.garbage ? "torn" : "half", true);
        eng::LogCapture log;
        player_->LoadSongAudio(song, StageMusic{});
        Settle();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(errors, 0);
        EXPECT_FALSE(player_->playsVocal());
        EXPECT_TRUE(song->hasVocal) << "the song record is not changed";
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "instrumental alone"));
        player_->Play();
        Settle(1);
        EXPECT_TRUE(player_->instrumentalSource()->isPlaying());
        EXPECT_FALSE(player_->vocalSource()->isPlaying());
    }
}

TEST_F(MusicPlayerTest, StageClipsCompleteAFixedStepLaterAndAMissingStageVoiceIsNotWaitedFor) {
    struct Case {
        bool hasVocal;
        bool stageVoice;
        bool playsVocal;
    };
    for (const Case& c : {Case{true, true, true}, {true, false, false}, {false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.hasVocal << c.stageVoice);
        completed = 0;
        StageMusic stage{Tone(2.0f), c.stageVoice ? Tone(2.0f) : nullptr};
        player_->LoadSongAudio(MakeSong("staged", c.hasVocal), stage);
        EXPECT_EQ(completed, 0) << "not within the call";
        ASSERT_TRUE(engine_->RunUntil([&] { return completed > 0; }, kDt, 5));
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(player_->playsVocal(), c.playsVocal);
        EXPECT_EQ(player_->instrumentalSource()->clip(), stage.musicInst);
    }
}

TEST_F(MusicPlayerTest, AWholeClipPlaysWithoutVocalsAndLeavesTheVocalTrackAlone) {
    auto song = MakeSong("mine", true);
    player_->LoadSongAudio(song, Tone(3.0f));
    EXPECT_EQ(completed, 1) << "at once";
    EXPECT_TRUE(player_->loadCompleted());
    EXPECT_FALSE(player_->playsVocal());
    EXPECT_TRUE(song->hasVocal);
    player_->vocalSource()->SetClip(Tone(3.0f));  // whatever the vocal source holds
    player_->Play();
    player_->ChangeTime(1.0f);
    Settle(1);
    EXPECT_FALSE(player_->vocalSource()->isPlaying());
    EXPECT_EQ(player_->vocalSource()->time(), 0.0f);
    EXPECT_NEAR(player_->GetTime(), 1.0f + kDt, 1e-5f);
}

TEST_F(MusicPlayerTest, SpeedActsOnBothTracksAndVolumeOnTheOneAsked) {
    player_->LoadSongAudio(MakeSong("mine", false), Tone(3.0f));
    player_->ChangePlaybackSpeed(0.8f);
    EXPECT_FLOAT_EQ(player_->instrumentalSource()->pitch(), 0.8f);
    EXPECT_FLOAT_EQ(player_->vocalSource()->pitch(), 0.8f);
    player_->SetVolume(true, 0.0f);
    EXPECT_FLOAT_EQ(player_->vocalSource()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(player_->instrumentalSource()->volume(), 1.0f);
    player_->SetVolume(false, 0.4f);
    EXPECT_FLOAT_EQ(player_->instrumentalSource()->volume(), 0.4f);
}

TEST_F(MusicPlayerTest, DisposeReleasesDecodedClipsButNotClipsOwnedElsewhere) {
    WriteMp3("content", "owned", 0.5f);
    player_->LoadSongAudio(MakeSong("owned", false), StageMusic{});
    Settle();
    ASSERT_EQ(completed, 1);
    std::weak_ptr<const eng::AudioClip> decoded = player_->instrumentalSource()->clip();
    player_->Play();
    Settle(1);
    player_->Dispose();
    EXPECT_TRUE(decoded.expired());
    EXPECT_EQ(player_->GetLength(), 0.0f);

    auto stageClip = Tone(1.0f);
    player_->LoadSongAudio(MakeSong("owned", false), StageMusic{stageClip, nullptr});
    Settle(2);
    player_->Dispose();
    EXPECT_EQ(player_->instrumentalSource()->clip(), stageClip);
}

TEST_F(MusicPlayerTest, DecodedClipsGoWithThePlayerAndAHandedOverClipStaysWithItsOwner) {
    auto custom = Tone(1.0f);
    player_->LoadSongAudio(MakeSong("mine", false), custom);
    player_->Dispose();
    EXPECT_EQ(player_->instrumentalSource()->clip(), custom) << "the custom song's clip";

    WriteMp3("content", "kept", 0.5f);
    auto* other = eng::CreateObject("OtherMusic")->AddComponent<MusicPlayer>();
    other->LoadSongAudio(MakeSong("kept", false), StageMusic{});
    Settle();
    ASSERT_NE(other->instrumentalSource()->clip(), nullptr);
    std::weak_ptr<const eng::AudioClip> decoded = other->instrumentalSource()->clip();
    other->Play();
    Settle(1);
    eng::Destroy(&other->gameObject());  // the scene closes without a Dispose
    Settle(1);
    EXPECT_TRUE(decoded.expired());
}

TEST_F(MusicPlayerTest, ANewLoadDropsWhatAnEarlierOneWasStillDecoding) {
    WriteMp3("content", "first", 1.0f);
    player_->LoadSongAudio(MakeSong("first", false), StageMusic{});
    player_->LoadSongAudio(MakeSong("second", false), Tone(0.5f));
    Settle();
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(player_->GetLength(), 0.5f);
}

// A shipped song, loaded headless from the built content as the game does.
TEST(BuiltInSongPlayback, LoadsHeadlessAndKeepsItsTracksAlignedWithTheManualClock) {
    const std::filesystem::path dir = std::filesystem::path(GAME_BUILT_CONTENT_DIR) / "MusicData";
    const auto inst = dir / "dex-orion_gravity-well_Inst.mp3";
    const auto voices = dir / "dex-orion_gravity-well_Voices.mp3";
    ASSERT_TRUE(std::filesystem::exists(inst) && std::filesystem::exists(voices))
        << "built-in content missing under " << dir;
    const auto previousData = eng::DataFolder();
    const auto emptyData = std::filesystem::temp_directory_path() / "music_player_no_downloads";
    std::filesystem::create_directories(emptyData);
    eng::SetDataFolder(emptyData);
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    eng::SetSettings(std::make_unique<eng::MemorySettings>());
    {
        eng::Engine engine;
        auto* player = eng::CreateObject("Music")->AddComponent<MusicPlayer>();
        int completed = 0;
        auto sub = player->onLoadMusicCompleted.Subscribe([&] { ++completed; });
        auto song = MakeSong("dex-orion_gravity-well", true);
        player->LoadSongAudio(song, StageMusic{});
        for (int i = 0; i < 5 && !completed; ++i) {
            eng::JoinJobs();
            engine.Frame(kDt);
        }
        ASSERT_EQ(completed, 1);
        ASSERT_TRUE(player->playsVocal());
        const eng::AudioDecodeResult decoded = eng::DecodeAudioFile(inst);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(player->GetLength(), decoded.clip->length());
        EXPECT_EQ(player->instrumentalSource()->clip()->frames(), decoded.clip->frames());

        eng::AudioSource* a = player->instrumentalSource();
        eng::AudioSource* b = player->vocalSource();
        player->Play();
        for (int frame = 1; frame <= 240; ++frame) {
            engine.Frame(kDt);
            ASSERT_EQ(a->timeSamples(), frame * 800);
            ASSERT_EQ(b->timeSamples(), a->timeSamples());
            ASSERT_EQ(player->GetTime(), static_cast<float>(frame * 800 / 48000.0));
        }
        player->Pause();
        engine.Frame(kDt);
        EXPECT_EQ(a->timeSamples(), 240 * 800) << "paused";
        EXPECT_EQ(b->timeSamples(), a->timeSamples());
        player->ChangeTime(7.25f);
        player->Play();
        for (int frame = 1; frame <= 60; ++frame) {
            engine.Frame(kDt);
            ASSERT_EQ(b->timeSamples(), a->timeSamples());
        }
        EXPECT_NEAR(player->GetTime(), 8.25f, 1e-4f);
    }
    eng::SetSettings(nullptr);
    eng::SetDataFolder(previousData);
    std::filesystem::remove_all(emptyData);
}

}  // namespace
