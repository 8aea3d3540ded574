// Leaving a play: the song's end and the result, losing, the revive offer and each of its
// outcomes, and the ways out (next, previous, replay, home), each loading its scene once
// through the interstitial gate, with the play's points counted once on every path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "catalogue/rhythm_data.h"
#include "core/game_constants.h"
#include "core/play_counter.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/loading_overlay.h"
#include "engine/time/time.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/widgets.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "play/session/game_controller.h"
#include "play/session/play_scene.h"
#include "play/hud/replay_game.h"
#include "support/play_fixture.h"
#include "support/recording_analytics.h"
#include "support/scene_flow_fakes.h"
#include "support/current_play.h"

namespace {

using play_test::PlaySession;
using test_support::AdOutcome;
using test_support::RewardOutcome;

constexpr const char* kSong = "nova-reyes_first-light";
// Used both as an event id and as a scene name: in event mode the way home opens the scene named
// after the event, so SetUp registers a scene under this name.
constexpr const char* kEvent = "spring-event";

// Runs a play up to PLAYING against scripted adverts and a recording overlay, then lets each test
// end or lose it by hand. The chart's single note is at 20 s of a 40 s clip, so nothing has to be
// tapped in the first seconds, where most of the tests act.
class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables of cases set the fixture up again for each case.
        adverts = {};
        // The overlay's calls, the scene counts and the advert requests are compared with exact
        // values, so whatever an earlier case left behind would spoil the next one. The recorded
        // analytics are not reset here; a test that counts events clears them itself.
        overlay = {};
        loads.clear();
        left = false;
        // Both providers are in place before the session is built, so the play finds the fakes
        // from its first frame. They hand out pointers to members of this fixture, which is why
        // TearDown has to take them away again.
        eng::SetLoadingOverlayProvider([this] { return &overlay; });
        eng::SetAdvertServiceProvider([this] { return &adverts; });
        s = std::make_unique<PlaySession>(play_test::PlaySetup{
            .songId = kSong,
            .timeMoving = 1.25f,
            .stageChart = play_test::ChartText({{20.0f, 0}}),
            .stageClipSeconds = 40.0f});
        ASSERT_TRUE(s->ok());
        // Every scene the flow may open counts its loads; "Game" still builds a play.
        eng::SceneManager::RegisterScene(kPlaySceneName, [this](eng::Scene&) {
            // The counting builders are registered after the session has opened its own play, so
            // that first play is not counted and LoadsTotal() is 0 until a test leaves it.
            ++loads[kPlaySceneName];
            // A real play is built here, so CurrentPlay() becomes another controller and Alive()
            // turns false. The menu scenes below build nothing and just count.
            BuildPlayScene();
        });
        for (const char* menu : {"Home", "LevelSelect", kEvent})
            eng::SceneManager::RegisterScene(menu, [this, menu](eng::Scene&) { ++loads[menu]; });
        first = &s->gc();
        ASSERT_TRUE(s->RunUntilPlaying());
    }
    void TearDown() override {
        // The session goes first, while the fakes it may still call are in place; the providers
        // are cleared after it.
        s.reset();
        eng::SetLoadingOverlayProvider(nullptr);
        eng::SetAdvertServiceProvider(nullptr);
    }

    // Points into the first play's scene, so it may be used only while that scene is there. Once
    // the play has been left, the tests read levels(), loads and the stored scores instead.
    GameController& gc() { return *first; }
    LevelController& levels() { return s->levels(); }
    // The play of this test, until its scene is left.
    bool Alive() const { return play_test::CurrentPlay() == first; }
    // Runs whole frames for the given time, 60 to the second, so Run(2.5f) is about 150 frames. It
    // stops early after the frame in which the play is left, which keeps later checks close to the
    // scene change.
    void Run(float seconds) {
        for (float t = 0; t < seconds && (Alive() || !left); t += play_test::kDt) {
            s->Frame();
            if (!Alive()) left = true;
        }
    }
    // Runs on until the play's scene has been left (or the frames run out).
    void RunUntilLeft(float seconds = 5.0f) {
        // The default of 5 seconds allows about 300 frames. Running out of them is not reported
        // here; the callers notice it because their load count is still 0.
        s->RunUntil([this] { return !Alive(); }, static_cast<int>(seconds / play_test::kDt));
        s->Frames(3);  // a scene held back would switch in these
    }
    // Empties the bar through Decrease rather than by writing 0, because the fall is what starts
    // the loss. The frame afterwards lets the play react. With no advert ready the final game over
    // is already reached when this returns; with one ready the offer is up and counting.
    void Lose() {
        gc().health().health = 1;
        gc().health().Decrease(1);
        s->Frame();
    }
    // The component can be reached while its panel is hidden, so a result here does not mean that
    // the player sees an offer; OfferShown() tells that.
    ReplayGame* Offer() {
        eng::GameObject* panel = gc().gameUI->gReplayScreen.Get();
        return panel ? panel->GetComponent<ReplayGame>() : nullptr;
    }
    bool OfferShown() {
        eng::GameObject* panel = gc().gameUI->gReplayScreen.Get();
        return panel && panel->activeSelf();
    }
    bool GameOverShown() { return gc().gGameOver && gc().gGameOver->activeSelf(); }
    // The key follows the current eventId but has a fixed song, so this fits tests that stay on
    // kSong. Tests that move through the song list build their own key.
    int StoredHighScore() const {
        return PlayerData::getHighScore(player_keys::SongScoreKey(s->levels().eventId, kSong));
    }
    int LoadsTotal() const {
        int n = 0;
        for (const auto& [name, count] : loads) n += count;
        return n;
    }

    test_support::RecordedAnalytics analytics;
    test_support::RecordingOverlay overlay;
    test_support::ScriptedAdverts adverts;
    std::unique_ptr<PlaySession> s;
    GameController* first = nullptr;
    std::map<std::string, int> loads;
    bool left = false;
};

// ---- The song's end ----

TEST_F(LevelFlow, ASongEndShowsTheResultStoresItsHighScoreAndHoldsTheNextPlay) {
    gc().judge().score = 4200;
    gc().flow().EndSong();
    EXPECT_EQ(gc().gameState(), GameState::PRE_GAME_OVER);
    EXPECT_TRUE(gc().gameUI->resultScreenShown);
    EXPECT_EQ(StoredHighScore(), 4200) << "stored when the result is shown";
    EXPECT_EQ(levels().currentScore, 4200);
    ASSERT_TRUE(gc().flow().nextSceneLoad);
    // This copy is compared with the member after a second StartLoadNextLevel(): the same handle
    // shows that the second call kept the running load and did not begin another.
    const auto held = gc().flow().nextSceneLoad;
    gc().flow().StartLoadNextLevel();
    EXPECT_EQ(gc().flow().nextSceneLoad, held) << "one background load";
    Run(3.0f);
    EXPECT_TRUE(Alive()) << "the next play is held back until the player leaves";
    EXPECT_EQ(LoadsTotal(), 0);
    // A load that may not activate yet stops at 0.9 and does not reach 1, so this value shows a
    // scene that is waiting to be let in.
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
}

// The ways out of a won song's result: which scene comes (once), where the song list goes and
// what the running totals hold.
TEST_F(LevelFlow, EachWayOutOfTheResultLoadsItsSceneOnceAndCountsThePointsOnce) {
    enum class Way { Next, Previous, Replay, Home };
    struct Case {
        const char* name;
        Way way;
        GameMode mode;
        int indexFrom;   // the list index the play is at; -1: the last song
        const char* scene;
        int indexStep;   // where the current song goes
        // EndSong adds the play's 3000 points to the total. Each way out keeps them except replay,
        // which takes them off again, since the same song is about to be scored anew.
        int runningScore;
    };
    const Case cases[] = {
        {"next", Way::Next, GameMode::FreePlay, 1, kPlaySceneName, +1, 3000},
        {"next from the last song", Way::Next, GameMode::FreePlay, -1, "LevelSelect", 0, 3000},
        {"previous", Way::Previous, GameMode::FreePlay, 1, kPlaySceneName, -1, 3000},
        {"previous from the first song", Way::Previous, GameMode::FreePlay, 0, "LevelSelect", 0, 3000},
        {"replay", Way::Replay, GameMode::FreePlay, 1, kPlaySceneName, 0, 0},
        {"home in free play", Way::Home, GameMode::FreePlay, 1, "LevelSelect", 0, 3000},
        {"home in story mode", Way::Home, GameMode::StoryMode, 1, "Home", 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each case first closes the play it
        // finds and then starts a fresh one with empty counters.
        TearDown();
        SetUp();
        levels().gameMode = c.mode;
        const int last = static_cast<int>(levels().listSong.size()) - 1;
        // The index is moved after the play has started, so EndSong and the ways out work from
        // this place in the list. For -1 it is the last entry, which has no next song.
        levels().currentSongId = c.indexFrom < 0 ? last : c.indexFrom;
        const int from = levels().currentSongId;
        gc().judge().score = 3000;
        gc().flow().EndSong();
        // A copy of the handle is needed because it is used again below, after the play that held
        // it has gone.
        const auto held = gc().flow().nextSceneLoad;
        ASSERT_TRUE(held);
        // Drops the calls made while the play was starting, so that front() below is the first
        // call of the way out.
        overlay.calls.clear();
        for (int tap = 0; tap < 2; ++tap) {  // a second tap starts nothing
            switch (c.way) {
                case Way::Next: gc().flow().NextLevel(); break;
                case Way::Previous: gc().flow().PreviousLevel(); break;
                case Way::Replay: gc().flow().ReplayLevel(); break;
                case Way::Home: gc().flow().GoToHome(); break;
            }
        }
        EXPECT_TRUE(gc().session().leaving());
        EXPECT_EQ(levels().currentScore, c.runningScore);
        RunUntilLeft();
        EXPECT_EQ(loads[c.scene], 1);
        EXPECT_EQ(LoadsTotal(), 1) << "no other scene";
        // A second tap that got through would show here too: next from index 1 has to end at 2,
        // not at 3.
        EXPECT_EQ(levels().currentSongId, from + c.indexStep);
        EXPECT_EQ(levels().currentScore, c.runningScore) << "added once";
        // The score belongs to the song that was played, at the index before the move, and not to
        // the one the list points to now. Replay empties the running total but leaves this high
        // score alone.
        EXPECT_EQ(PlayerData::getHighScore(player_keys::SongScoreKey("", levels().listSong[from]->id)),
                  3000);
        EXPECT_FALSE(overlay.calls.empty()) << "the screen is covered while the scene changes";
        EXPECT_EQ(overlay.calls.front(), "start");
        // Building a std::string makes this a comparison of the names' text and not of two
        // pointers.
        if (std::string(c.scene) != kPlaySceneName) {
            // A menu is loaded directly: the held play was dropped and can never switch in.
            held->allowSceneActivation = true;
            s->Frames(5);
            EXPECT_EQ(loads[kPlaySceneName], 0);
        }
    }
}

TEST_F(LevelFlow, NextLevelUnlocksTheNextSongInStoryModeAndReportsTheSongJustPlayed) {
    levels().gameMode = GameMode::StoryMode;
    levels().currentSongId = 1;
    const std::string next = levels().listSong[2]->id;
    // The song has to be locked beforehand, or the check after NextLevel() would pass without
    // anything being unlocked.
    ASSERT_FALSE(PlayerData::isSongUnlock(next));
    gc().flow().EndSong();
    // Ending the song may report events of its own. Clearing them leaves just what NextLevel()
    // sends, so exactly one event can be expected.
    analytics.Clear();
    gc().flow().NextLevel();
    EXPECT_TRUE(PlayerData::isSongUnlock(next));
    ASSERT_EQ(analytics.events().size(), 1u);
    // The list has moved on to index 2 by now, but the report names index 1, the song just
    // finished, so the index must be taken before the step.
    EXPECT_EQ(analytics.events().front(), eng::ProgressionEvent("complete", "song_index_1", 0));
}

// With the game-start count past its threshold the gate asks for an advert (as the play's
// request): the scene comes when none is shown, or when the shown one closes, once.
TEST_F(LevelFlow, TheGateHoldsTheSceneUntilTheAdvertClosesAndLoadsItOnce) {
    struct Case {
        AdOutcome outcome;
        // 1 when no advert is shown, as the scene then comes without waiting. 0 when one is shown,
        // as the scene must wait for its close.
        int loadsBeforeClose;
    };
    for (const Case c : {Case{AdOutcome::NoneShown, 1}, Case{AdOutcome::ShownThenClosed, 0},
                         Case{AdOutcome::ShownClosedTwice, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        TearDown();
        SetUp();
        // Set when the fixture's play is already running, so this is the count the gate finds when
        // NextLevel() reaches it.
        PlayCounter::SetPlayGameCount(GameConstants::TPGSCSA);
        adverts.outcome = c.outcome;
        gc().flow().EndSong();
        gc().flow().NextLevel();
        // Stops early when the scene comes without an advert; with an advert on show the play
        // stays and the whole second passes.
        Run(1.0f);
        EXPECT_EQ(adverts.requests, 1);
        EXPECT_THAT(adverts.isMainSeen, ::testing::ElementsAre(true));
        s->Frames(5);
        EXPECT_EQ(loads[kPlaySceneName], c.loadsBeforeClose);
        adverts.Close();
        // However the case went, the total stays at one load: the scene that came without an
        // advert is not loaded again, and a close reported twice does not open it twice.
        RunUntilLeft();
        EXPECT_EQ(loads[kPlaySceneName], 1);
    }
}

TEST_F(LevelFlow, ADirectReloadDropsTheHeldPlayAndLoadsOnce) {
    gc().flow().EndSong();
    const auto held = gc().flow().nextSceneLoad;
    gc().ReloadScene();
    // ReloadScene() has marked the play as being left, but the scene has not switched yet, so gc()
    // can still be used for this call.
    gc().flow().NextLevel();  // the play is already being left
    RunUntilLeft();
    // Releasing the held load is the real check: had it merely been set aside and not dropped, it
    // would switch in now and make a second load.
    held->allowSceneActivation = true;
    s->Frames(5);
    EXPECT_EQ(loads[kPlaySceneName], 1);
    EXPECT_EQ(LoadsTotal(), 1);
}

TEST_F(LevelFlow, LoadLevelWithAdStartsTheBackgroundLoadItselfWhenNoneWasStarted) {
    // No song end has come before, so there is no held load that LoadLevelWithAd() could pick up.
    ASSERT_FALSE(gc().flow().nextSceneLoad);
    gc().flow().LoadLevelWithAd();
    EXPECT_TRUE(gc().flow().nextSceneLoad);
    RunUntilLeft();
    EXPECT_EQ(loads[kPlaySceneName], 1);
}

TEST_F(LevelFlow, InEventModeHomeIsTheEventsSceneAndScoresGoUnderItsKeys) {
    levels().eventId = kEvent;
    gc().judge().score = 900;
    gc().flow().EndSong();
    EXPECT_EQ(PlayerData::getHighScore(player_keys::SongScoreKey(kEvent, kSong)), 900);
    // The same song outside the event keeps its own score, here still 0, so an event's points
    // never count as the song's ordinary record.
    EXPECT_EQ(PlayerData::getHighScore(player_keys::SongScoreKey("", kSong)), 0);
    gc().flow().GoToHome();
    RunUntilLeft();
    EXPECT_EQ(loads[kEvent], 1);
    EXPECT_EQ(LoadsTotal(), 1);
}

TEST_F(LevelFlow, AMenuSceneThatCannotLoadUncoversThePlayAndLetsThePlayerChooseAgain) {
    // No scene is registered under this name, and in event mode the way home uses the event id as
    // the scene's name, so the load fails.
    levels().eventId = "no-such-scene";
    Lose();  // no advert ready: the final game over
    gc().flow().GoToHome();
    Run(2.0f);
    // An assertion and not an expectation, because the lines below use the controller, which is
    // gone if the scene did change.
    ASSERT_TRUE(Alive());
    EXPECT_EQ(overlay.calls.back(), "end");
    // The leaving mark has to be taken back when the load fails. While it is set, the ways out
    // ignore further taps, and the replay below would do nothing.
    EXPECT_FALSE(gc().session().leaving());
    gc().flow().ReplayLevel();
    RunUntilLeft();
    EXPECT_EQ(loads[kPlaySceneName], 1);
}

// ---- Losing and the revive offer ----

TEST_F(LevelFlow, OnlyAPlayCanBeLost) {
    struct Case {
        const char* name;
        // Takes the controller as an argument because each case builds a new play; one captured in
        // the table would belong to the play that the first TearDown() destroys.
        std::function<void(GameController&)> into;
        GameState state;
    };
    const Case cases[] = {
        {"paused", [](GameController& g) { g.motion().PauseGame(); }, GameState::PAUSE},
        {"song ended", [](GameController& g) { g.flow().EndSong(); }, GameState::PRE_GAME_OVER},
        {"counting down", [](GameController& g) { g.motion().PauseGame(); g.motion().ResumeGame(); }, GameState::PREPARING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.into(gc());
        ASSERT_EQ(gc().gameState(), c.state);
        Lose();
        // The health has reached 0 in each of these states, yet the state stays as it was and no
        // offer appears.
        EXPECT_EQ(gc().gameState(), c.state);
        EXPECT_FALSE(gc().gameUI->replayScreenShown);
    }
    TearDown();
    SetUp();
    // Kept apart from the table because its outcome is the opposite: here the loss does go
    // through.
    gc().motion().PauseTutorial();
    Lose();
    EXPECT_EQ(gc().gameState(), GameState::GAME_OVER) << "a tutorial stop is still play";
}

// Every outcome of the offer: whether an advert was asked for, and how the play goes on.
TEST_F(LevelFlow, TheReviveOfferEndsInARevivalOnlyOnTheReward) {
    enum class Act { Wait, SkipButton };
    struct Case {
        const char* name;
        bool ready;
        Act act;
        RewardOutcome outcome;
        int advertRequests;
        bool revived;
    };
    // The rows that expect no request still have Reward as their outcome. If an advert were asked
    // for by mistake, the play would be revived and the case would fail on several checks.
    const Case cases[] = {
        {"no advert ready", false, Act::Wait, RewardOutcome::Reward, 0, false},
        {"skip button during the count", true, Act::SkipButton, RewardOutcome::Reward, 0, false},
        {"rewarded", true, Act::Wait, RewardOutcome::Reward, 1, true},
        {"advert failed", true, Act::Wait, RewardOutcome::Fail, 1, false},
        {"advert closed without reward", true, Act::Wait, RewardOutcome::Skip, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        adverts.rewardedInterstitialReady = c.ready;
        adverts.rewardOutcome = c.outcome;
        gc().judge().score = 1500;
        Lose();
        ASSERT_EQ(gc().gameState(), GameState::GAME_OVER);
        ASSERT_TRUE(Offer());
        if (c.ready) {
            EXPECT_TRUE(OfferShown());
            // The count starts from 3, so after 2.5 s it is still running and no advert may have
            // been asked for.
            Run(2.5f);
            EXPECT_EQ(adverts.rewardedInterstitialRequests, 0) << "the count runs first";
        }
        if (c.act == Act::SkipButton) {
            gc().gameUI->gReplayScreen->GetComponentInChildren<eng::Button>()->Press();
            EXPECT_TRUE(GameOverShown()) << "at once";
        }
        // Brings the time since the loss to 4 s where the offer was shown, past the end of the 3 s
        // count. After the skip button, this also shows that the stopped count does not ask for an
        // advert later on.
        Run(1.5f);
        EXPECT_EQ(adverts.rewardedInterstitialRequests, c.advertRequests);
        EXPECT_FALSE(OfferShown());
        EXPECT_EQ(GameOverShown(), !c.revived);
        EXPECT_EQ(gc().session().finalGameOver(), !c.revived);
        EXPECT_EQ(levels().currentScore, 1500) << "stored once, revived or not";
        EXPECT_EQ(StoredHighScore(), 1500);
        // A revival leads to PREPARING first, not to PLAYING: at 4 s its countdown has begun but
        // is not over.
        EXPECT_EQ(gc().gameState(), c.revived ? GameState::PREPARING : GameState::GAME_OVER);
        EXPECT_EQ(LoadsTotal(), 0) << "the play's scene stays";
    }
}

TEST_F(LevelFlow, ARevivalCountsDownThenPlaysOnWithTheSongFromWhereItStopped) {
    adverts.rewardedInterstitialReady = true;
    adverts.rewardOutcome = RewardOutcome::Reward;
    s->Frames(200);  // into the song
    const float lostAt = s->SongPosition();
    ASSERT_GT(lostAt, 0.5f);
    Lose();
    // The start of the play may have counted down too, so the number is noted here and the revival
    // is checked as one more.
    const int countdowns = gc().gameUI->startGameCountCalls;
    // 400 frames are a little over 6 s, enough for the 3 s count and the advert's answer.
    s->RunUntil([&] { return gc().gameState() == GameState::PREPARING; }, 400);
    ASSERT_EQ(gc().gameState(), GameState::PREPARING);
    EXPECT_EQ(gc().health().health, gc().health().maxHealth);
    Run(2.5f);
    EXPECT_EQ(gc().gameState(), GameState::PREPARING) << "the countdown is under way";
    EXPECT_EQ(gc().gameUI->startGameCountCalls, countdowns + 1);
    EXPECT_NEAR(s->SongPosition(), lostAt, 0.05f) << "the song waits for the countdown";
    ASSERT_TRUE(s->RunUntilPlaying(120));
    s->Frames(30);
    // 30 frames are 0.5 s. If the music had started with the countdown, or later than PLAYING, the
    // position would be off by more than the 0.1 s allowed.
    EXPECT_NEAR(s->SongPosition(), lostAt + 0.5f, 0.1f) << "PLAYING and the music together";
    // A second life can be lost again, and the offer counts from the start again.
    Lose();
    EXPECT_EQ(gc().gameState(), GameState::GAME_OVER);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(Offer()->txtCountDown->text->text, "3");
}

TEST_F(LevelFlow, AnAdvertWithoutAnOutcomeEndsTheGameAfterTheTimeLimitAndALateRewardIsIgnored) {
    adverts.rewardedInterstitialReady = true;
    adverts.rewardOutcome = RewardOutcome::NoOutcome;
    Lose();
    // The count takes 3 s, so the advert has been waiting for about 0.5 s at this point.
    Run(3.5f);
    ASSERT_EQ(adverts.rewardedInterstitialRequests, 1);
    // The wait is now about 4.5 s short of the limit. The 5 s that follow carry it about 0.5 s
    // beyond.
    Run(ReplayGame::kAdvertTimeLimit - 5.0f);
    EXPECT_FALSE(gc().session().finalGameOver()) << "still waiting for the advert";
    Run(5.0f);
    EXPECT_TRUE(gc().session().finalGameOver());
    EXPECT_TRUE(GameOverShown());
    // Calls the stored callback as an advert answering late would. The final game over must stand,
    // without a revival behind the game over screen.
    adverts.pendingReward.success();
    s->Frames(5);
    EXPECT_EQ(gc().gameState(), GameState::GAME_OVER) << "the offer has ended";
}

// The boosts earned for a song last for its play: the song's end and the final game over
// clear them; a revival plays the same song on, with them.
TEST_F(LevelFlow, TheBoostsEndWithThePlay) {
    struct Case {
        const char* what;
        // Reaches the play through the fixture when it is called, so it acts on the play that
        // SetUp() has just built for its case.
        std::function<void()> act;
        bool kept;
    };
    const Case cases[] = {
        {"the song ends", [this] { gc().flow().EndSong(); }, false},
        {"the final game over", [this] { Lose(); ASSERT_TRUE(gc().session().finalGameOver()); }, false},
        {"a revival", [this] {
             adverts.rewardedInterstitialReady = true;
             adverts.rewardOutcome = RewardOutcome::Reward;
             Lose();
             Run(4.0f);
             ASSERT_EQ(gc().gameState(), GameState::PREPARING);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Set after SetUp(), while the play is running, so what is read at the end is the work of
        // the case's own action.
        levels().isBoostHealth = levels().isBoostSpeedDown = levels().isBoostSpeedUp = true;
        c.act();
        EXPECT_EQ(levels().isBoostHealth, c.kept);
        EXPECT_EQ(levels().isBoostSpeedDown, c.kept);
        EXPECT_EQ(levels().isBoostSpeedUp, c.kept);
    }
}

// Health gone in the lead-in (the song not started yet): no way to pause touches the lost
// play, and its revive offer brings it back to full health as after any loss.
TEST_F(LevelFlow, ALostPlayIsNeverPausedAndItsRevivalPlaysOn) {
    struct Case {
        const char* what;
        std::function<void(GameController&)> pause;
    };
    const Case cases[] = {
        {"the window loses the focus", [](GameController& g) { g.OnApplicationPause(true); }},
        {"the pause key", [](GameController& g) { g.motion().TogglePause(); }},
        {"the pause button", [](GameController& g) { g.gameUI->OnPauseButtonClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        adverts.rewardedInterstitialReady = true;
        adverts.rewardOutcome = RewardOutcome::NoOutcome;
        // The chart's lead-in makes the play reach PLAYING before its music. The case needs that
        // gap, so it is checked before the health is taken.
        ASSERT_FALSE(gc().motion().IsSongStarted()) << "still in the lead-in";
        Lose();
        ASSERT_EQ(gc().gameState(), GameState::GAME_OVER);
        c.pause(gc());
        EXPECT_EQ(gc().gameState(), GameState::GAME_OVER);
        EXPECT_FALSE(gc().gameUI->pausePanelShown());
        Run(3.5f);
        ASSERT_EQ(adverts.rewardedInterstitialRequests, 1);
        // The fake gives no answer by itself with NoOutcome, so the test chooses the moment of the
        // reward, here after the attempt to pause.
        adverts.pendingReward.success();
        ASSERT_TRUE(s->RunUntilPlaying(400));
        EXPECT_EQ(gc().health().health, gc().health().maxHealth);
        // The music had not begun when the play was lost, so a full revival also has to bring the
        // song's own start.
        EXPECT_TRUE(s->RunUntilSongStarted(400));
    }
}

// An advert on screen when the limit runs out (its reward earned, waiting for its close
// button) is waited for: its outcome, whenever the player closes it, decides.
TEST_F(LevelFlow, AnAdvertOnScreenPastTheTimeLimitDecidesWhenItCloses) {
    struct Case {
        const char* what;
        bool rewarded;
    } cases[] = {{"reward earned", true}, {"closed without it", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        adverts.rewardedInterstitialReady = true;
        adverts.rewardOutcome = RewardOutcome::NoOutcome;
        Lose();
        Run(3.5f);
        ASSERT_EQ(adverts.rewardedInterstitialRequests, 1);
        // Set before the limit is reached. From here the time limit alone may not end the offer,
        // unlike an advert that never showed.
        adverts.onScreen = true;
        Run(ReplayGame::kAdvertTimeLimit + 10.0f);
        EXPECT_FALSE(gc().session().finalGameOver()) << "the advert is still on screen";
        EXPECT_FALSE(GameOverShown());
        // The advert leaves the screen before its outcome is reported, and that report alone
        // decides between revival and game over.
        adverts.onScreen = false;
        (c.rewarded ? adverts.pendingReward.success : adverts.pendingReward.skip)();
        s->Frames(2);
        EXPECT_EQ(gc().session().finalGameOver(), !c.rewarded);
        EXPECT_EQ(GameOverShown(), !c.rewarded);
        EXPECT_EQ(gc().gameState(), c.rewarded ? GameState::PREPARING : GameState::GAME_OVER);
    }
}

// Revived once, lost again and left: the play's points are in the totals exactly once.
TEST_F(LevelFlow, TheScoreIsStoredOnceAcrossARevivalAndTheWayOut) {
    struct Case {
        const char* name;
        bool replay;  // else home
        int runningScore;
    };
    for (const Case c : {Case{"home", false, 2500}, Case{"replay", true, 0}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        adverts.rewardedInterstitialReady = true;
        adverts.rewardOutcome = RewardOutcome::Reward;
        gc().judge().score = 1000;
        Lose();
        ASSERT_TRUE(s->RunUntilPlaying(600));
        EXPECT_EQ(levels().currentScore, 1000);
        // The judge's score runs on through a revival, so 2500 already contains the first 1000.
        gc().judge().score = 2500;
        adverts.rewardedInterstitialReady = false;
        Lose();
        ASSERT_TRUE(gc().session().finalGameOver());
        // The second loss must replace the 1000 stored at the first one. Adding the whole score
        // again would give 3500.
        EXPECT_EQ(levels().currentScore, 2500);
        if (c.replay) {
            gc().flow().StartLoadNextLevel();
            gc().flow().ReplayLevel();
        } else {
            gc().flow().GoToHome();
        }
        RunUntilLeft();
        EXPECT_EQ(levels().currentScore, c.runningScore);
        // The high score stays at 2500 in both cases, even though the replay has put the running
        // total back to 0.
        EXPECT_EQ(StoredHighScore(), 2500);
        EXPECT_EQ(LoadsTotal(), 1);
    }
}

TEST_F(LevelFlow, ALostCustomSongStaysForAReplayAndIsDroppedOnTheWayHome) {
    Lose();  // no advert ready: the final game over
    ASSERT_TRUE(gc().session().finalGameOver());
    // An empty song is enough, as the test asks just whether one is still set. It is put in after
    // the loss, so the loss itself is handled as for a song from the list.
    levels().customSongData = std::make_shared<RhythmData>();
    gc().flow().StartLoadNextLevel();
    gc().flow().ReplayLevel();
    EXPECT_TRUE(levels().customSongData) << "replay plays it again";

    // Home drops it once the menus' scene loads, and not when it cannot load.
    for (const bool menusLoad : {true, false}) {
        SCOPED_TRACE(menusLoad ? "the menus load" : "the menus cannot load");
        TearDown();
        loads.clear();
        SetUp();
        if (!menusLoad) levels().eventId = "no-such-scene";
        Lose();
        levels().customSongData = std::make_shared<RhythmData>();
        gc().flow().GoToHome();
        Run(2.0f);
        // Still set exactly when the menus could not load: the player remains at the lost play and
        // can choose to replay it.
        EXPECT_EQ(static_cast<bool>(levels().customSongData), !menusLoad);
        if (menusLoad) continue;
        gc().flow().ReplayLevel();
        RunUntilLeft();
        EXPECT_TRUE(levels().customSongData) << "the replay plays the custom song";
    }
}

// Through the game's own advert control and house network: the revive advert earns its
// reward, the player leaves it up for 40 s, well past the time limit, then closes it with
// Escape, and play is revived.
TEST(HouseAdvertRevival, AnEarnedRewardRevivesWhenTheAdvertClosesLongAfterTheLimit) {
    eng::SetAdvertServiceProvider([] { return AdsManager::Get(); });
    {
        // The session lives in an inner block, so it is destroyed before the advert provider is
        // cleared at the end.
        PlaySession s({.songId = kSong,
                       .timeMoving = 1.25f,
                       .stageChart = play_test::ChartText({{30.0f, 0}}),
                       .stageClipSeconds = 60.0f,
                       .beforeStart = [](GameController&) {
                           // The play may have asked for the control already; it starts later.
                           AdsManager::Get()->firstNetwork = std::make_shared<HouseAdNetwork>(HouseAdSettings{
                               .latencySeconds = 0, .thread = HouseAdSettings::Thread::Main,
                               .ending = HouseAdSettings::Ending::Player, .closeButtonAfter = 3,
                               .rewardedLength = 5, .banner = false});
                       }});
        AdsManager* ads = AdsManager::ins.Get();
        ASSERT_TRUE(ads);
        ASSERT_TRUE(s.RunUntilPlaying());
        // Has to come before the loss: with no advert ready there would be no offer, and the play
        // would go straight to its final game over.
        ASSERT_TRUE(s.RunUntil([&] { return ads->IsRewardedInterstitialAdReady(); }, 600));
        GameController& gc = s.gc();
        gc.health().health = 1;
        gc.health().Decrease(1);
        // Six seconds of frames leave room for the 3 s count and for the panel to appear.
        ASSERT_TRUE(s.RunUntil([] { return HouseAdNetwork::ShownPanel() != nullptr; }, 6 * 60))
            << "the offer counts down, then its advert shows";
        // 40 s is past both the 3 s set for the close button and the rewarded length of 5 s, so
        // the panel is now waiting for nothing but the player.
        s.Frames(40 * 60);
        EXPECT_NE(HouseAdNetwork::ShownPanel(), nullptr);
        EXPECT_FALSE(gc.session().finalGameOver()) << "the advert on screen is waited for";
        EXPECT_FALSE(gc.gGameOver->activeSelf());
        auto& input = eng::ScriptedInput::Install();
        input.KeyDown(eng::Key::Escape);
        // The key stays down for one whole frame so that the advert sees the press, and is
        // released before the play goes on.
        s.Frame();
        input.KeyUp(eng::Key::Escape);
        s.Frames(2);
        EXPECT_EQ(HouseAdNetwork::ShownPanel(), nullptr);
        EXPECT_FALSE(gc.session().finalGameOver());
        // The Escape that closed the advert must not also act on the play underneath as a request
        // to pause.
        EXPECT_FALSE(gc.gameUI->pausePanelShown());
        ASSERT_TRUE(s.RunUntilPlaying(400)) << "revived";
        EXPECT_EQ(gc.health().health, gc.health().maxHealth);
    }
    eng::SetAdvertServiceProvider(nullptr);
}

}  // namespace
