/*
 * Tests the flow that turns a player's own audio file into a playable game: the file is analysed,
 * the chooser opens, an advert may stand in the way, a stage is picked and the game scene loads.
 * The converter sees only fakes, and time passes only when a test calls Update through Frames. The
 * fakes write down what was asked of them, and most tests compare that record, often including its
 * order, with the expected one. The level rules and the installed settings hold the outcome: the
 * custom song, the current stage and the stored choice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/level_rules.h"
#include "catalogue/rhythm_data.h"
#include "core/game_constants.h"
#include "core/play_counter.h"
#include "core/player_keys.h"
#include "engine/platform/adverts.h"
#include "engine/store/settings.h"
#include "frontend/your_song/rhythm_data_converter.h"
#include "support/recording_settings.h"
#include "support/scratch_folder.h"

namespace {

// Ten of these steps cover the 1 s wait between starting a game and loading its scene.
constexpr float kDt = 0.1f;

// Writes different kinds of call into one list, so a test can check their order against each
// other, such as the chooser opening before the overlay goes.
class FakePorts : public ConverterPorts {
public:
    std::vector<std::string> did;
    // Kept apart from did, so that a test can compare error lines without the other calls among
    // them.
    std::vector<std::string> errors;
    std::function<void()> onNext;

    void PlaySound(std::string_view n) override { did.push_back("sound " + std::string(n)); }
    void StartLoading() override { did.push_back("cover"); }
    // Only counted: it may be called on every step of the analysis, and listing it would make the
    // exact comparisons of did depend on the number of steps.
    void ShowProgress(float, std::string_view) override { ++progressShown; }
    void EndLoading() override { did.push_back("uncover"); }
    void Toast(std::string_view t) override { did.push_back("toast " + std::string(t)); }
    void Log(std::string_view t) override { did.push_back("log " + std::string(t)); }
    void LogError(std::string_view t) override { errors.emplace_back(t); }
    void SendDesignEvent(std::string name) override { did.push_back("event " + name); }
    // Keeps the continuation instead of running it; a test calls onNext to play the player's
    // press, and may do so more than once.
    void OpenChooser(std::function<void()> next) override {
        did.push_back("chooser");
        onNext = std::move(next);
    }
    void LoadScene(std::string scene) override { did.push_back("load " + scene); }
    void ShowFault(std::string message) override { did.push_back("fault " + message); }
    int progressShown = 0;
};

// Analyze only notes the request. The test sets outcome and done itself, and so decides on which
// step the analysis ends and how.
class FakeAnalyzer : public ClipAnalyzer {
public:
    std::vector<std::filesystem::path> asked;
    std::vector<int> args;
    bool done = false;
    ClipAnalysis outcome;
    void Analyze(const std::filesystem::path& file, int arg) override {
        asked.push_back(file);
        args.push_back(arg);
    }
    bool isDone() const override { return done; }
    float progress() const override { return done ? 1.0f : 0.4f; }
    const ClipAnalysis& result() const override { return outcome; }
};

// Interstitial and rewarded outcomes as the test sets them; each request is written down.
class FakeAdverts : public eng::AdvertService {
public:
    // Earned and Failed answer inside the request itself; Pending calls neither callback.
    enum class Reward { Earned, Failed, Pending } reward = Reward::Earned;
    bool interstitialShown = false;
    std::vector<std::string> asked;
    std::function<void()> closeShown;

    // Reports at once whether an advert was shown, but keeps the closing callback for the test to
    // call. When none was shown the callback is dropped, since there is nothing to close.
    void ShowAdsAndLoading(bool isMain, std::function<void(bool)> onShown,
                           std::function<void()> onClosed) override {
        asked.push_back(isMain ? "interstitial main" : "interstitial");
        if (onShown) onShown(interstitialShown);
        if (interstitialShown) closeShown = std::move(onClosed);
    }
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail, std::function<void()>,
                        bool isHideLoading) override {
        asked.push_back(isHideLoading ? "rewarded hiding" : "rewarded");
        if (reward == Reward::Earned) success();
        if (reward == Reward::Failed) fail();
    }
    void ShowRewardedInterstitialAd(std::function<void()>, std::function<void()> fail,
                                    std::function<void()>) override {
        fail();
    }
    bool IsRewardedInterstitialAdReady() const override { return false; }
    void ShowBannerView() override {}
    void HideBannerView() override {}
};

std::shared_ptr<Song> MakeSong(const std::string& id, bool stage, bool inBuild) {
    auto s = std::make_shared<Song>();
    s->id = id;
    s->isSelectBackground = stage;
    s->isIncludeInBuild = inBuild;
    return s;
}

// A tenth of a second of silence (4800 samples at 48000 a second) with three onsets and three
// beats. The silence does no harm, because the fake analyser never looks at the samples.
ClipAnalysis GoodAnalysis() {
    ClipAnalysis a;
    a.ok = true;
    a.clip = eng::AudioClip::FromPcm("mine", std::vector<float>(4800, 0.0f), 1, 48000);
    a.rhythm = std::make_shared<eng::RhythmAnalysis>(
        eng::RhythmAnalysis::FromLists({{0.5f, 2}, {1.0f, 3}, {1.5f, 2}}, {0.5f, 1.0f, 1.5f}, 120, 2));
    return a;
}

// Each test starts with default constants, fresh settings, three songs of which one can be drawn
// as a stage, and a file on disk.
class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        auto store = std::make_unique<test_support::RecordingSettings>();
        settings = store.get();
        eng::SetSettings(std::move(store));
        levels.songData = std::make_shared<SongData>();
        // Only "stage" can be drawn: "plain" is no background, "pack" is not built in.
        levels.songData->listSong = {MakeSong("plain", false, true), MakeSong("stage", true, true),
                                     MakeSong("pack", true, false)};
        levels.gameMode = GameMode::FreePlay;
        // Has to come after the songs and the mode are set, as the current list is built from
        // them.
        levels.UpdateListSong();
        // A count of 1 is below the interstitial gate, so a start goes straight to its wait and
        // load unless a test raises the count.
        PlayCounter::SetPlayGameCount(1);
        // Four bytes are enough: the file has to exist, but the fake analyser never decodes it.
        std::ofstream(folder / "mine.wav") << "RIFF";
    }
    // Settings are global, so the store made for this test is taken out before the next one.
    void TearDown() override { eng::SetSettings(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) converter.Update(kDt);
    }
    // The player's file analysed and the chooser open.
    void Analysed() {
        analyzer.outcome = GoodAnalysis();
        converter.AnalyzeClip({folder / "mine.wav"});
        analyzer.done = true;
        Frames(1);
        // Clears the record of the analysis, so that a test sees only what happens from the
        // chooser on.
        ports.did.clear();
    }
    std::string StoredMap() { return player_keys::kInUseCharacter(player_keys::kSelectMap).Get(); }

    test_support::ScratchFolder folder;
    test_support::RecordingSettings* settings = nullptr;
    FakePorts ports;
    FakeAnalyzer analyzer;
    FakeAdverts adverts;
    LevelRules levels;
    // Declared last because it is built from the members above: they exist before it and outlive
    // it.
    RhythmDataConverter converter{ports, analyzer, levels, &adverts};
};

using Did = std::vector<std::string>;

TEST_F(ConverterTest, TheAnalysisFillsTheFieldsOnlyOnceDoneThenOpensTheChooser) {
    analyzer.outcome = GoodAnalysis();
    converter.AnalyzeClip({folder / "mine.wav"});
    EXPECT_EQ(analyzer.args, std::vector<int>{5});
    EXPECT_EQ(ports.did, Did{"cover"});
    Frames(4);  // the analyser is still at work
    EXPECT_EQ(levels.customSongData, nullptr);
    EXPECT_EQ(converter.rhythmData, nullptr);
    EXPECT_EQ(ports.did, Did{"cover"});
    EXPECT_GE(ports.progressShown, 1) << "the overlay shows the analysis's progress";

    analyzer.done = true;
    Frames(1);
    ASSERT_NE(levels.customSongData, nullptr);
    EXPECT_EQ(levels.customSongData->onsets().size(), 3u);
    EXPECT_EQ(levels.customAudioClip, analyzer.outcome.clip);
    EXPECT_EQ(converter.rhythmData, levels.customSongData);
    // The order matters: the chooser is opened while the overlay still covers the screen, and only
    // then is the overlay taken away.
    EXPECT_EQ(ports.did, (Did{"cover", "log Onset count 3", "sound confirmMenu", "chooser", "uncover",
                              "event DataConvert:end-load-data"}));
    Frames(5);
    EXPECT_EQ(ports.did.size(), 6u) << "one event, and nothing more";
}

TEST_F(ConverterTest, AFileThatFailsOrHasNoBeatEndsWithItsFaultAndTheOverlayHidden) {
    struct Case {
        const char* name;
        ClipAnalysis outcome;
        std::string fault;
    };
    ClipAnalysis noBeat = GoodAnalysis();
    // The analysis itself succeeds and has onsets, but its beat list is empty, so the failure
    // comes from the converter finding no place for notes.
    noBeat.rhythm = std::make_shared<eng::RhythmAnalysis>(
        eng::RhythmAnalysis::FromLists({{0.5f, 2}, {1.0f, 3}}, {}, 120, 2));
    ClipAnalysis broken;
    broken.error = (folder / "mine.wav").string() + ": not an audio file";
    const std::string file = (folder / "mine.wav").string();
    for (const Case& c : {Case{"broken", broken, file + ": not an audio file"},
                          Case{"no beat", noBeat, file + ": no notes can be placed"}}) {
        SCOPED_TRACE(c.name);
        ports.did.clear();
        // The case before left the analyser done, so this is reset before the next request.
        analyzer.done = false;
        analyzer.outcome = c.outcome;
        converter.AnalyzeClip({folder / "mine.wav"});
        analyzer.done = true;
        Frames(2);
        ASSERT_EQ(ports.did.size(), 4u);
        EXPECT_EQ(ports.did[1], "uncover");
        // rfind with position 0 tests for a prefix: the message must begin this way and may go on
        // after it.
        EXPECT_EQ(ports.did[2].rfind("toast Cannot play " + c.fault, 0), 0u) << ports.did[2];
        EXPECT_EQ(ports.did[3].rfind("fault Cannot play " + c.fault, 0), 0u) << ports.did[3];
        EXPECT_EQ(levels.customSongData, nullptr);
        EXPECT_FALSE(converter.busy()) << "the menus stay usable";
    }
}

TEST_F(ConverterTest, AnAnalysisThatNeverReportsIsGivenUp) {
    converter.AnalyzeClip({folder / "mine.wav"});
    // The steps needed to reach the limit and two more, so that rounding in the summed time cannot
    // leave it just short. The analyser stays undone throughout.
    Frames(static_cast<int>(RhythmDataConverter::kAnalysisTimeLimit / kDt) + 2);
    EXPECT_FALSE(converter.busy());
    EXPECT_EQ(ports.did.back(), "fault Cannot play " + (folder / "mine.wav").string() + ": the analysis took too long");
    EXPECT_EQ(levels.customSongData, nullptr);
}

// A missing file, a folder and an empty path all end alike: one error line, then the callback with
// no clip, both before the call returns.
TEST_F(ConverterTest, AFileThatCannotBeLoadedCallsBackWithNoneAfterTheLogLine) {
    std::filesystem::create_directory(folder / "dir");
    for (const std::string& url : {(folder / "gone.mp3").string(), (folder / "dir").string(), std::string()}) {
        SCOPED_TRACE(url);
        ports.errors.clear();
        bool called = false;
        converter.LoadAudioClipRoutine(url, [&](std::optional<PlayerClip> clip) {
            called = true;
            EXPECT_FALSE(clip);
        });
        EXPECT_TRUE(called);
        ASSERT_EQ(ports.errors.size(), 1u);
        EXPECT_EQ(ports.errors[0].rfind("File load error.\n", 0), 0u);
        // The heading "File load error." and its line break take 17 characters; what follows has
        // to be the reason that loadError keeps.
        EXPECT_EQ(ports.errors[0].substr(17), converter.loadError());
    }
    std::optional<PlayerClip> got;
    converter.LoadAudioClipRoutine("file://" + (folder / "mine.wav").string(),
                                   [&](std::optional<PlayerClip> clip) { got = clip; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->file, folder / "mine.wav");
}

TEST_F(ConverterTest, TheRewardStartsAFreePlayAndNoAdvertLeavesThePlayerInTheChooser) {
    Analysed();
    adverts.reward = FakeAdverts::Reward::Failed;
    ports.onNext();
    EXPECT_EQ(adverts.asked, std::vector<std::string>{"rewarded"}) << "the overlay is kept";
    EXPECT_EQ(ports.did, (Did{"log No ads avaiable now", "toast No ads! Please try again later!"}));
    EXPECT_NE(levels.customSongData, nullptr) << "the analysis stays";
    // Two seconds, twice the wait before a load, to show that the refused advert left no start
    // pending.
    Frames(20);
    EXPECT_FALSE(converter.busy());

    ports.did.clear();
    adverts.reward = FakeAdverts::Reward::Earned;
    // The same continuation is used again: after a failed advert the player can press once more
    // without a new analysis.
    ports.onNext();
    EXPECT_EQ(ports.did, (Did{"sound confirmMenu", "cover", "event DataConvert:start-game"}));
    Frames(9);  // 0.9 s of the 1 s wait
    EXPECT_EQ(ports.did.size(), 3u);
    // The tenth step completes the second, and the scene loads on it.
    Frames(1);
    EXPECT_EQ(ports.did.back(), "load Game");
    EXPECT_EQ(levels.gameMode, GameMode::FreePlay);
    EXPECT_FALSE(levels.isTryWeek);
    EXPECT_NE(levels.customSongData, nullptr) << "the flow's own start keeps its song";
}

// "stage" is the only song open to the draw, so its result is certain. An absent, empty or default
// choice leads to a draw, whereas the stored "plain" is kept although it could never be drawn.
TEST_F(ConverterTest, TheStageIsTheStoredChoiceOrADrawnStageSongThatIsStored) {
    struct Case {
        const char* name;
        const char* stored;  // null: absent
        const char* stage;
    };
    for (const Case& c : {Case{"absent", nullptr, "stage"}, Case{"empty", "", "stage"},
                          Case{"default", "default-map", "stage"}, Case{"chosen", "plain", "plain"}}) {
        SCOPED_TRACE(c.name);
        eng::Settings().DeleteAll();
        PlayCounter::SetPlayGameCount(1);
        // A null leaves the key absent, which is a different case from storing an empty text.
        if (c.stored) player_keys::kInUseCharacter(player_keys::kSelectMap).Set(c.stored);
        ports.did.clear();
        converter.StartGameRoutine(GameMode::FreePlay, false);
        Frames(10);
        ASSERT_EQ(ports.did.back(), "load Game");
        ASSERT_NE(levels.GetCurrentSong(), nullptr);
        EXPECT_EQ(levels.GetCurrentSong()->id, c.stage);
        EXPECT_EQ(StoredMap(), c.stage);
    }
    // The next custom game keeps the drawn stage.
    eng::Settings().DeleteAll();
    converter.StartGameRoutine(GameMode::FreePlay, false);
    Frames(10);
    // The first start has stored its drawn stage, so the second finds a choice and has no need to
    // draw.
    const std::string first = StoredMap();
    converter.StartGameRoutine(GameMode::FreePlay, false);
    Frames(10);
    EXPECT_EQ(StoredMap(), first);
    EXPECT_EQ(levels.GetCurrentSong()->id, first);
}

TEST_F(ConverterTest, AFlowStartedInTheEventPlaysOnAStageOfTheMainCatalogue) {
    levels.eventSongData = std::make_shared<SongData>();
    // This song could be drawn as a stage too, so a draw from the event's list instead of the main
    // one would show in the id.
    levels.eventSongData->listSong = {MakeSong("event-song", true, true)};
    levels.gameMode = GameMode::EventMode;
    levels.eventId = "spring";
    levels.UpdateListSong();
    converter.StartGameRoutine(GameMode::FreePlay, false);
    Frames(10);
    ASSERT_NE(levels.GetCurrentSong(), nullptr);
    EXPECT_EQ(levels.GetCurrentSong()->id, "stage");
    EXPECT_EQ(levels.eventId, "") << "leaving the play goes to the menus, not to the event";
}

// At a count of 1 no advert is asked for; at 2 one is. If none is shown the load goes ahead, and
// if one is shown the load waits for its closing. Each way leads to exactly one load.
TEST_F(ConverterTest, TheGameLoadsOnceThroughTheInterstitialGate) {
    struct Case {
        const char* name;
        int count;
        bool shown;
        bool close;
        std::vector<std::string> asked;
    };
    for (const Case& c : {Case{"below the count", 1, false, false, {}},
                          Case{"none shown", 2, false, false, {"interstitial"}},
                          Case{"shown then closed", 2, true, true, {"interstitial"}}}) {
        SCOPED_TRACE(c.name);
        PlayCounter::SetPlayGameCount(c.count);
        adverts.asked.clear();
        adverts.interstitialShown = c.shown;
        adverts.closeShown = nullptr;
        ports.did.clear();
        converter.StartGameRoutine(GameMode::FreePlay, false);
        Frames(10);
        EXPECT_EQ(adverts.asked, c.asked);
        if (c.shown) {
            // The ten steps have used up the wait, so only the open advert can be holding the load
            // back.
            EXPECT_EQ(std::count(ports.did.begin(), ports.did.end(), "load Game"), 0) << "not before it closes";
            ASSERT_TRUE(adverts.closeShown);
            adverts.closeShown();
            adverts.closeShown();  // a second report changes nothing
        }
        EXPECT_EQ(std::count(ports.did.begin(), ports.did.end(), "load Game"), 1);
    }
}

TEST_F(ConverterTest, WithoutAHandTheGameStartsOnceTheAnalysisIsIn) {
    converter.handsFree = true;
    // Even at this count the list of requests has to stay empty, which rules out the interstitial
    // as well as the rewarded advert.
    PlayCounter::SetPlayGameCount(5);
    analyzer.outcome = GoodAnalysis();
    converter.AnalyzeClip({folder / "mine.wav"});
    analyzer.done = true;
    // One step to take in the analysis, ten for the wait, and one to spare.
    Frames(12);
    EXPECT_TRUE(adverts.asked.empty()) << "no rewarded advert";
    EXPECT_EQ(std::count(ports.did.begin(), ports.did.end(), "chooser"), 0);
    EXPECT_EQ(ports.did.back(), "load Game");
    EXPECT_NE(levels.customSongData, nullptr);
}

TEST_F(ConverterTest, ACustomSongLeftByAnEarlierFlowNeverPlaysInALaterOrdinaryGame) {
    Analysed();
    ASSERT_NE(levels.customSongData, nullptr);
    // The player leaves the chooser and plays a song of the list.
    levels.StartGame(GameMode::FreePlay, "plain", false);
    // This start went to the level rules directly, not through the converter, and so dropped both
    // the custom song and its clip; a start by the flow itself keeps them.
    EXPECT_EQ(levels.customSongData, nullptr);
    EXPECT_EQ(levels.customAudioClip, nullptr);
}

}  // namespace
