// The cut-scene phases of a play: objects one after another in list order, an animator for its
// clip's length over its state's speed, a dialogue box until it is read, unknown objects
// skipped; the end and lose phases wait 1 s and show the banner; the skip button runs the
// phase's done-action once and hides every object, also while the song's audio still loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "audio/sound_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/adverts.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"
#include "engine/video/video_player.h"
#include "frontend/dialog.h"
#include "support/play_fixture.h"
#include "support/scene_flow_fakes.h"
#include "support/scratch_folder.h"

namespace {

using play_test::PlaySession;
namespace fs = std::filesystem;

constexpr const char* kSong = "dex-orion_solar-drift";

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Controller(float length, float speed) {
    return "{\"clips\": {\"c\": {\"length\": " + std::to_string(length) + "}}, \"states\": "
           "[{\"name\": \"s\", \"clip\": \"c\", \"speed\": " + std::to_string(speed) + "}]}";
}

std::string Animated(const char* id, const char* controller) {
    return std::string("{\"id\": \"") + id + "\", \"name\": \"" + id + "\", \"active\": false, "
           "\"components\": [{\"type\": \"Animator\", \"controller\": {\"controller\": \"anim/" + controller + "\"}}]}";
}

// A stage of our own, chosen as the player's stage: start [a (3 s), junk, b (3 s at speed 2),
// still (speed 0), bare (no clips), video (0.5 s), box], end [e], lose [l].
class CutScenes : public ::testing::Test {
protected:
    void SetUp() override {
        Write(pack / "anim/cut-3s.json", Controller(3, 1));
        Write(pack / "anim/cut-3s-fast.json", Controller(3, 2));
        Write(pack / "anim/cut-still.json", Controller(3, 0));
        Write(pack / "anim/cut-bare.json", "{\"states\": [{\"name\": \"s\"}]}");
        Write(pack / "anim/cut-1s.json", Controller(1, 1));
        Write(pack / (std::string("maps/") + kSong + "Dialogue.txt"), ":bf:one!\n:op:two!");
        Write(pack / "maps/cut-test.json", std::string(R"({"name": "cut-test",
          "components": [{"type": "MapData", "myPlayer": {"ref": "bf"}, "opPlayer": {"ref": "op"},
            "girlFriendPlayer": {"ref": "op"}, "backgroundMusicStart": "menuTheme",
            "listStartAnimation": [{"ref": "a"}, {"ref": "junk"}, {"ref": "b"}, {"ref": "still"},
                                   {"ref": "bare"}, {"ref": "video"}, {"ref": "box"}],
            "listEndAnimation": [{"ref": "e"}], "listLoseAnimation": [{"ref": "l"}]}],
          "children": [
            {"id": "op", "name": "Opponent", "template": "chars/default-op", "position": [-1.7, -1.45, 0]},
            {"id": "bf", "name": "Player", "template": "chars/default-bf", "position": [1.7, -1.55, 0]},
            {"id": "junk", "name": "junk", "active": false},
            {"id": "box", "name": "box", "components": [{"type": "Dialog"}]},
            {"id": "video", "name": "video", "active": false, "components": [{"type": "VideoPlayer",
              "clip": {"picture": "Art/cutscenes/curtain"}, "length": 0.5}]},
            )") + Animated("a", "cut-3s") + ", " + Animated("b", "cut-3s-fast") + ", " +
                  Animated("still", "cut-still") + ", " + Animated("bare", "cut-bare") + ", " +
                  Animated("e", "cut-1s") + ", " + Animated("l", "cut-1s") + "]}");
        eng::MountPack("cut-test", pack.path());
        eng::SetAdvertServiceProvider([this] { return &adverts; });
    }
    void TearDown() override {
        eng::UnmountPack("cut-test");
        eng::SetAdvertServiceProvider(nullptr);
    }

    // clipSeconds 0: the song's own audio, which loads in the background.
    std::unique_ptr<PlaySession> Start(float clipSeconds = 4.0f) {
        return std::make_unique<PlaySession>(play_test::PlaySetup{
            .songId = kSong,
            .timeMoving = 1.25f,
            .stageChart = play_test::ChartText({{1.0f, 0}}),
            .stageClipSeconds = clipSeconds,
            .beforeStart = [](GameController&) {
                player_keys::kInUseCharacter("MAP-").Set("cut-test");
            },
            .readCutScenes = false});
    }
    static eng::GameObject* Object(GameController& gc, std::vector<eng::Ref<eng::GameObject>> MapData::*list, size_t i) {
        return (gc.mapData.Get()->*list)[i].Get();
    }
    static bool Active(GameController& gc, size_t startIndex) {
        return Object(gc, &MapData::listStartAnimation, startIndex)->activeSelf();
    }
    static bool TapAreaShown(GameController& gc) { return gc.tTapArea && gc.tTapArea->activeSelf(); }
    static bool SkipShown(GameController& gc) {
        return gc.gameUI->gButtonSkip && gc.gameUI->gButtonSkip->activeSelf();
    }
    // Frames until the predicate holds; their count.
    static int FramesUntil(PlaySession& s, const std::function<bool()>& done) {
        int n = 0;
        while (!done() && n < 2000) {
            s.Frame();
            ++n;
        }
        return n;
    }

    test_support::ScratchFolder pack;
    test_support::ScriptedAdverts adverts;
    eng::LogCapture log;
};

TEST_F(CutScenes, StartPhasePlaysItsObjectsInListOrderThenPlayStarts) {
    auto s = Start();
    GameController& gc = s->gc();
    ASSERT_EQ(gc.mapData->name(), "cut-test");
    EXPECT_FALSE(gc.isReady);
    EXPECT_FALSE(TapAreaShown(gc));
    EXPECT_TRUE(Active(gc, 0));
    // Its music plays after the scene's start has stopped the music of the menus.
    const eng::AudioSource* music = AudioManager2::Instance()->musicSource();
    ASSERT_TRUE(music && gc.mapData->backgroundMusicStart);
    EXPECT_EQ(music->clip(), gc.mapData->backgroundMusicStart);
    EXPECT_TRUE(music->isPlaying());

    // a: a 3 s clip at speed 1; junk is skipped with an error; b: 3 s at speed 2 plays 1.5 s.
    const int a = FramesUntil(*s, [&] { return !Active(gc, 0); });
    EXPECT_NEAR(a * play_test::kDt, 3.0f, 2 * play_test::kDt);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Co animation null hoac khong hop le"));
    EXPECT_TRUE(Active(gc, 2));
    const int b = FramesUntil(*s, [&] { return !Active(gc, 2); });
    EXPECT_NEAR(b * play_test::kDt, 1.5f, 2 * play_test::kDt);
    // Speed 0 and a controller without clips play for no time, and say so.
    s->Frames(4);
    EXPECT_TRUE(log.Contains("plays at speed 0"));
    EXPECT_TRUE(log.Contains("has no animation clip"));
    // The video shows its still for the main camera for its clip's length.
    eng::GameObject* video = Object(gc, &MapData::listStartAnimation, 5);
    ASSERT_TRUE(video->activeSelf());
    auto* player = video->GetComponent<eng::VideoPlayer>();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->targetCamera.Get(), gc.mainCamera.Get());
    const int v = FramesUntil(*s, [&] { return !video->activeSelf(); });
    EXPECT_NEAR((v + 4) * play_test::kDt, 0.5f, 3 * play_test::kDt);

    // The dialogue box reads "maps/" + song + "Dialogue" and the phase waits for it.
    Dialog* box = Object(gc, &MapData::listStartAnimation, 6)->GetComponent<Dialog>();
    ASSERT_TRUE(box->gameObject().activeSelf());
    EXPECT_EQ(box->runner().lines().size(), 2u);
    s->Frames(60);
    EXPECT_FALSE(gc.isReady);
    for (int tap = 0; tap < 4; ++tap) box->Skip();
    EXPECT_FALSE(box->gameObject().activeSelf());
    s->Frames(2);
    EXPECT_TRUE(gc.isReady);
    ASSERT_TRUE(s->RunUntilPlaying());
    EXPECT_TRUE(TapAreaShown(gc));
}

TEST_F(CutScenes, SkipRunsTheDoneActionOnceAndHidesEveryObject) {
    auto s = Start();
    GameController& gc = s->gc();
    ASSERT_TRUE(s->RunUntil([&] { return gc.musicController->CanStartGame(); }));
    EXPECT_TRUE(Active(gc, 0));
    auto startCount = gc.gameUI->startGameCountCalls;
    gc.cutScenes().SkipAnimation();
    EXPECT_TRUE(gc.isReady);
    EXPECT_FALSE(Active(gc, 0));
    EXPECT_TRUE(TapAreaShown(gc));
    gc.cutScenes().SkipAnimation();  // nothing runs any more: nothing happens twice
    s->Frames(400);      // the stopped phase shows no further object
    for (size_t i = 0; i < gc.mapData->listStartAnimation.size(); ++i) EXPECT_FALSE(Active(gc, i)) << i;
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_EQ(gc.gameUI->startGameCountCalls, startCount + 1);  // one countdown
}

TEST_F(CutScenes, SkippingTheStartWhileTheAudioLoadsShowsThePlayScreenAndPlayStartsWhenReady) {
    auto s = Start(0.0f);
    GameController& gc = s->gc();
    ASSERT_FALSE(gc.musicController->CanStartGame());  // decoded, not yet handed over
    gc.cutScenes().SkipAnimation();
    EXPECT_TRUE(gc.isReady);
    EXPECT_TRUE(TapAreaShown(gc));
    EXPECT_EQ(gc.gameState(), GameState::PREPARING);
    EXPECT_TRUE(s->RunUntilPlaying());
}

struct EndCase {
    bool lose;
    const char* name;
};

class EndPhases : public CutScenes, public ::testing::WithParamInterface<EndCase> {
protected:
    // Play started with the start phase skipped; then the song ends or health runs out.
    void EndThePlay(PlaySession& s) {
        GameController& gc = s.gc();
        gc.cutScenes().SkipAnimation();
        ASSERT_TRUE(s.RunUntilPlaying());
        adverts.banner.clear();
        if (GetParam().lose) {
            gc.health().health = 1;
            gc.health().Decrease(1);
            s.Frame();
        } else {
            gc.flow().EndSong();
        }
    }
    eng::GameObject* Object(GameController& gc) {
        return CutScenes::Object(gc, GetParam().lose ? &MapData::listLoseAnimation : &MapData::listEndAnimation, 0);
    }
    bool Done(GameController& gc) {
        return GetParam().lose ? gc.gameUI->replayScreenShown : gc.gameUI->resultScreenShown;
    }
};

TEST_P(EndPhases, ShowTheBannerWaitOneSecondThenPlayTheirObjects) {
    auto s = Start(30.0f);
    GameController& gc = s->gc();
    EndThePlay(*s);
    EXPECT_FALSE(gc.isReady);
    EXPECT_THAT(adverts.banner, ::testing::ElementsAre("show"));
    EXPECT_TRUE(SkipShown(gc));
    const int wait = FramesUntil(*s, [&] { return Object(gc)->activeSelf(); });
    EXPECT_NEAR(wait * play_test::kDt, 1.0f, 2 * play_test::kDt);
    EXPECT_FALSE(Done(gc));
    const int play = FramesUntil(*s, [&] { return !Object(gc)->activeSelf(); });
    EXPECT_NEAR(play * play_test::kDt, 1.0f, 2 * play_test::kDt);
    s->Frame();
    EXPECT_TRUE(gc.isReady);
    EXPECT_TRUE(Done(gc));
    EXPECT_FALSE(SkipShown(gc));
}

TEST_P(EndPhases, SkippedTheyRunTheirDoneActionAndLeaveThePlayScreenAway) {
    auto s = Start(30.0f);
    GameController& gc = s->gc();
    EndThePlay(*s);
    s->Frames(70);  // into the object
    ASSERT_TRUE(Object(gc)->activeSelf());
    gc.cutScenes().SkipAnimation();
    EXPECT_TRUE(Done(gc));
    EXPECT_TRUE(gc.isReady);
    EXPECT_FALSE(Object(gc)->activeSelf());
    EXPECT_FALSE(TapAreaShown(gc));  // no play HUD over the result or the offer
    EXPECT_FALSE(SkipShown(gc));
}

INSTANTIATE_TEST_SUITE_P(Phases, EndPhases,
                         ::testing::Values(EndCase{false, "End"}, EndCase{true, "Lose"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
