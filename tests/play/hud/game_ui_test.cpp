// The play HUD, headless: the score line and when it is written, the visible countdown and its
// sounds, the pause button (only while playing or counting down, and never a play touch), the
// pause panel and the keys, the end-screen switches and the game-over panel's routines, and a
// sound for every control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/scripted_input.h"
#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "audio/sound_components.h"
#include "audio/sound_manager.h"
#include "catalogue/rhythm_data.h"
#include "core/player_data.h"
#include "play/hud/game_ui.h"
#include "play/hud/vexo_game_result.h"
#include "hud_points.h"
#include "support/play_fixture.h"
#include "support/scene_flow_fakes.h"

namespace {

using play_test::ChartText;
using play_test::PlaySession;
using hud_test::ScreenCentre;
using test_support::AdOutcome;

// The hook sets the running total before the play starts, so the first score line already contains
// it. The notes fall between 2 and 3 seconds, far from the end of the default 30-second clip.
PlaySession Session(float clipSeconds = 30.0f, int runningScore = 0) {
    return PlaySession({.songId = "nova-reyes_first-light",
                        .timeMoving = 1.25f,
                        .stageChart = ChartText({{2.0f, 0}, {2.5f, 1}, {3.0f, 2}}),
                        .stageClipSeconds = clipSeconds,
                        .beforeStart = [runningScore](GameController&) {
                            LevelController::ins->currentScore = runningScore;
                        }});
}

// The reference points into the session's scene, so it must not be used once that session is gone.
GameUI& Ui(PlaySession& s) { return *s.gc().gameUI.Get(); }

// Depth first, with the root itself included: the first object of that name in tree order wins. A
// null root gives null, so a missing panel shows up as a missing child.
eng::GameObject* Child(eng::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (eng::GameObject* c : root->children())
        if (eng::GameObject* found = Child(c, name)) return found;
    return nullptr;
}

// Null both when no object has the name and when the object found carries no Button.
eng::Button* ButtonNamed(eng::GameObject* root, std::string_view name) {
    eng::GameObject* g = Child(root, name);
    return g ? g->GetComponent<eng::Button>() : nullptr;
}


class Adverts : public ::testing::Test {
protected:
    // The provider hands out the address of this fixture's own member. GoogleTest builds a new
    // fixture for each test, so TearDown has to remove the provider or the next caller would get a
    // dangling pointer.
    void SetUp() override { eng::SetAdvertServiceProvider([this] { return &adverts; }); }
    void TearDown() override { eng::SetAdvertServiceProvider(nullptr); }
    test_support::ScriptedAdverts adverts;
};

TEST(GameUIScoreLine, StartsWithTheRunningScoreAndTheSpeedAndFollowsTheJudgements) {
    PlaySession s = Session(30.0f, 1200);
    GameUI& ui = Ui(s);
    // The speed is built from the motion's own rate, so the test does not depend on the value of
    // that setting. With nothing judged yet the accuracy reads 100%.
    EXPECT_EQ(ui.textInfo->text,
              "Nova Reyes | First Light | Speed:x" + OneDecimal(s.gc().motion().GetSpeedRate()) +
                  "\n Score:1\u202F200 | Misses:0 | Accuracy:100%");
    EXPECT_FALSE(ui.textInfo->richText) << "song names show as written";

    // Changed directly, with no event sent: two frames later the line must still read 1200. The
    // miss emitted afterwards makes it rewrite, and it then shows 1200 + 34 = 1234 and both
    // misses.
    s.gc().judge().score = 34;
    s.gc().judge().missCount = 2;
    s.Frames(2);
    EXPECT_NE(ui.textInfo->text.find("Score:1\u202F200 |"), std::string::npos) << "not read each frame";
    NoteEvent miss;
    miss.kind = NoteEvent::Kind::Miss;
    s.gc().field().onNote.Emit(miss);
    EXPECT_NE(ui.textInfo->text.find("Score:1\u202F234 | Misses:2 |"), std::string::npos) << ui.textInfo->text;
}

// A revival adds the play's points to the running total: the line counts them once, then
// the points scored after it.
TEST(GameUIScoreLine, ARevivalDoesNotCountThePlaysPointsTwice) {
    // After the revival the running total is 2000 and the judge still holds 1000, so a plain sum
    // would read 3000. The line must read 2000, then 2500 once the judge reaches 1500, as only the
    // 500 scored since are new.
    PlaySession s = Session(30.0f, 1000);
    s.gc().judge().score = 1000;
    LevelController::ins->AddScore(s.gc().judge().score);  // what the revival does
    s.gc().session().FiguresChanged();
    EXPECT_NE(Ui(s).ScoreLine().find("Score:2\u202F000 |"), std::string::npos) << Ui(s).ScoreLine();
    s.gc().judge().score = 1500;
    EXPECT_NE(Ui(s).ScoreLine().find("Score:2\u202F500 |"), std::string::npos) << Ui(s).ScoreLine();
}

// A player's own song names its file on the score line and the result, which shows the
// play's score as its best: nothing is stored for it, and the stage's song is not it.
TEST(GameUIScoreLine, ACustomSongIsNamedAfterItsFile) {
    PlaySession s({.songId = "nova-reyes_first-light",
                   .timeMoving = 1.25f,
                   .stageChart = ChartText({{2.0f, 0}}),
                   .stageClipSeconds = 30.0f,
                   .beforeStart = [](GameController&) {
                       // Both the chart data and the clip are set before the start. The clip's
                       // name is what the score line shows; its 4800 silent mono samples at 48000
                       // a second last a tenth of a second.
                       LevelController::ins->customSongData = std::make_shared<RhythmData>();
                       LevelController::ins->customAudioClip =
                           eng::AudioClip::FromPcm("my own song", std::vector<float>(4800, 0.0f), 1, 48000);
                   }});
    // A best score is stored for the stage's song on purpose: if the custom song were looked up
    // under that id, the result would show 9000 and not its own 400. The last check makes sure the
    // stored value is left alone.
    PlayerData::saveHighScore("nova-reyes_first-light", 9000);
    s.gc().judge().score = 400;
    EXPECT_THAT(Ui(s).ScoreLine(), ::testing::StartsWith("Your song | my own song | Speed:x"));
    Ui(s).ShowResultScreen();
    const std::string result = Ui(s).gGameResult->GetComponent<VexoGameResult>()->txtResult->text;
    EXPECT_THAT(result, ::testing::StartsWith("Your song - my own song\n"));
    EXPECT_THAT(result, ::testing::HasSubstr("High score: 400<"));
    EXPECT_EQ(PlayerData::getHighScore("nova-reyes_first-light"), 9000);
}

TEST(GameUIScoreLine, TheSpeedRateHasAtMostOneDecimalRoundedHalfAwayFromZero) {
    PlaySession s = Session();
    // With a base of 8 the rates are plain quotients: 10 / 8 = 1.25 shows as 1.3, 16 / 8 = 2 and 8
    // / 8 = 1 show without a decimal, and 6.4 / 8 shows as 0.8. The newline in each expected text
    // keeps x1 from matching x1.3.
    GameConstants::DBSPEED = 8.0f;
    struct Case {
        float boxSpeed;
        const char* shown;
    } cases[] = {{10.0f, "Speed:x1.3\n"}, {16.0f, "Speed:x2\n"}, {6.4f, "Speed:x0.8\n"}, {8.0f, "Speed:x1\n"}};
    for (const Case& c : cases) {
        s.gc().motion().ChangeSpeed(c.boxSpeed);  // a speed change rewrites the line
        EXPECT_NE(Ui(s).textInfo->text.find(c.shown), std::string::npos) << Ui(s).textInfo->text << " " << c.boxSpeed;
    }
}

// Beside the table of the view's tests: halves of either sign, and as the decimal reads.
TEST(OneDecimalText, RoundsHalfAwayFromZero) {
    // 1.25 is exact in binary, so it is a true half and goes away from zero, as does its negative.
    EXPECT_EQ(OneDecimal(1.25f), "1.3");
    EXPECT_EQ(OneDecimal(-1.25f), "-1.3");
    // The float nearest 0.35 lies slightly below it, so rounding the stored value would give 0.3.
    // The expected 0.4 follows the decimal as it is written.
    EXPECT_EQ(OneDecimal(0.35f), "0.4");
    // Rounding can carry into the whole part: 9.96 becomes 10.0, and the zero decimal is then
    // dropped.
    EXPECT_EQ(OneDecimal(9.96f), "10");
}

// Which countdown element shows at each step, and the sounds, for a list of three.
TEST(GameUICountdown, ThreeImagesShowAtStepsThreeTwoOneAndEverySoundPlays) {
    PlaySession s = Session();
    GameUI& ui = Ui(s);
    // The scene's own list is replaced by three plain objects, all hidden, so the steps can be
    // checked by index against a list of known length.
    ui.listCountDown.clear();
    std::vector<eng::GameObject*> images;
    for (int k = 0; k < 3; ++k) {
        images.push_back(eng::CreateObject("image" + std::to_string(k)));
        images.back()->SetActive(false);
        ui.listCountDown.push_back(images.back()->Self());
    }
    std::vector<std::string> sounds;
    std::vector<int> shown;  // the element shown at each sound, -1 for none
    // Samples the images at the moment of each sound. This also fixes the order inside a step: the
    // image has to be switched before its sound plays, or each entry in shown would lag one step
    // behind.
    ui.playSound = [&](std::string_view name) {
        sounds.emplace_back(name);
        int which = -1;
        for (int k = 0; k < 3; ++k)
            if (images[k]->activeSelf()) which = k;
        shown.push_back(which);
    };
    ui.StartGameCount();
    EXPECT_TRUE(ui.gStartGameCountDown->activeSelf());
    std::vector<int> frames;  // the frame of each step
    // A step is recognised by a new sound during the frame. Numbering starts at 1 because the
    // first Frame after StartGameCount is the first to pass time; the limit of 200 ends the loop
    // if the countdown never closes.
    for (int frame = 1; frame < 200 && ui.gStartGameCountDown->activeSelf(); ++frame) {
        const size_t before = sounds.size();
        s.Frame();
        if (sounds.size() != before) frames.push_back(frame);
    }
    EXPECT_THAT(frames, ::testing::ElementsAre(30, 60, 90, 120, 150)) << "every half second";
    // Half a second is 30 frames, so the session runs 60 frames a second. Five steps end at frame
    // 150.
    EXPECT_THAT(shown, ::testing::ElementsAre(-1, 2, 1, 0, -1));
    // The list is walked from its end: the first sound has no image, the next three show elements
    // 2, 1 and 0, and the fifth sound comes with all images hidden again.
    EXPECT_THAT(sounds, ::testing::ElementsAre("intro1", "intro2", "intro3", "intro4", "intro5"));
    EXPECT_FALSE(ui.gStartGameCountDown->activeSelf());
}

TEST(GameUICountdown, TheSceneShowsThreeTwoOneGoThenNothing) {
    PlaySession s = Session();
    ASSERT_TRUE(s.RunUntil([&] { return Ui(s).gStartGameCountDown->activeSelf(); }, 600));
    std::vector<std::string> seen;
    while (Ui(s).gStartGameCountDown->activeSelf() && seen.size() < 10) {
        s.Frame();
        // A name is added only when it differs from the last one, so the many frames for which one
        // element stays up give a single entry.
        for (const auto& ref : Ui(s).listCountDown)
            if (ref->activeSelf() && (seen.empty() || seen.back() != ref->name())) seen.push_back(ref->name());
    }
    EXPECT_THAT(seen, ::testing::ElementsAre("3", "2", "1", "go"));
}

class GameUIPause : public Adverts {};

TEST_F(GameUIPause, TheButtonPausesOnlyWhilePlayingOrCountingDown) {
    struct Case {
        const char* when;
        std::function<void(PlaySession&)> reach;
        bool pauses;
    };
    // Each entry brings a fresh session to one state. In the last, health is put at 1 so that a
    // single Decrease(1) uses it up, and two frames pass before the state reads GAME_OVER.
    const Case cases[] = {
        {"waiting, no countdown", [](PlaySession& s) { ASSERT_TRUE(s.RunUntilSongStarted()); s.gc().session().SetState(GameState::PREPARING); }, false},
        {"counting down", [](PlaySession& s) { ASSERT_TRUE(s.RunUntil([&] { return s.gc().motion().isStarted; }, 600)); s.Frames(2); }, true},
        {"playing", [](PlaySession& s) { ASSERT_TRUE(s.RunUntilPlaying()); }, true},
        {"tutorial pause", [](PlaySession& s) { ASSERT_TRUE(s.RunUntilPlaying()); s.gc().motion().PauseTutorial(); }, false},
        {"song over", [](PlaySession& s) { ASSERT_TRUE(s.RunUntilPlaying()); s.gc().flow().EndSong(); }, false},
        {"health ran out", [](PlaySession& s) { ASSERT_TRUE(s.RunUntilPlaying()); s.gc().health().health = 1; s.gc().health().Decrease(1); s.Frames(2); ASSERT_EQ(s.gc().gameState(), GameState::GAME_OVER); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        PlaySession s = Session();
        c.reach(s);
        // Read after the case has reached its moment, so a refused press can be checked to leave
        // that very state in place.
        const GameState before = s.gc().gameState();
        // Reaching the state may already have moved the banner; emptying the list leaves only what
        // the press causes.
        adverts.banner.clear();
        eng::Button* pause = ButtonNamed(&Ui(s).gameObject(), "PauseButton");
        ASSERT_TRUE(pause);
        pause->Press();
        EXPECT_EQ(Ui(s).pausePanelShown(), c.pauses);
        EXPECT_EQ(s.gc().gameState(), c.pauses ? GameState::PAUSE : before);
        EXPECT_EQ(adverts.banner, c.pauses ? std::vector<std::string>{"show"} : std::vector<std::string>{});
    }
}

TEST_F(GameUIPause, ATapOnThePauseButtonIsNoPlayTouch) {
    PlaySession s = Session();
    auto& input = eng::ScriptedInput::Install();
    ASSERT_TRUE(s.RunUntilPlaying());
    // A finger on an empty part of the screen reaches play.
    input.Down(1, {360, 640});
    s.Frame();
    EXPECT_EQ(s.gc().judging.touches.size(), 1u);
    // The first finger is lifted and two frames pass, so touches must be empty because of the
    // button and not because of an old touch.
    input.Up(1);
    s.Frames(2);

    input.Down(2, ScreenCentre("PauseButton"));
    s.Frame();
    // Checked while the finger is still down: the press alone neither reaches play nor pauses. The
    // pause comes with the release below, as for any click.
    EXPECT_TRUE(s.gc().judging.touches.empty()) << "the button took the finger";
    EXPECT_EQ(s.gc().gameState(), GameState::PLAYING);
    input.Up(2);
    s.Frame();
    EXPECT_EQ(s.gc().gameState(), GameState::PAUSE);
    EXPECT_TRUE(Ui(s).pausePanelShown());
}

TEST_F(GameUIPause, ThePlayButtonResumesOnceNoInterstitialShowsOrItCloses) {
    for (AdOutcome outcome : {AdOutcome::NoneShown, AdOutcome::ShownThenClosed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        adverts.outcome = outcome;
        PlaySession s = Session();
        ASSERT_TRUE(s.RunUntilPlaying());
        GameUI& ui = Ui(s);
        ButtonNamed(&ui.gameObject(), "PauseButton")->Press();
        ASSERT_EQ(s.gc().gameState(), GameState::PAUSE);
        // Pausing has just added a show, so the list is emptied before the entries made by
        // resuming are read.
        adverts.banner.clear();
        ButtonNamed(ui.gPausePanel.Get(), "Resume")->Press();
        EXPECT_FALSE(ui.pausePanelShown());
        EXPECT_EQ(adverts.isMainSeen.back(), true);
        // An advert on screen holds the game in PAUSE for as long as it is open: 30 frames change
        // nothing, and only Close lets it go on. With none shown, the state has already moved on
        // when Press returns.
        if (outcome == AdOutcome::ShownThenClosed) {
            s.Frames(30);
            EXPECT_EQ(s.gc().gameState(), GameState::PAUSE) << "waits for the advert";
            adverts.Close();
        }
        EXPECT_EQ(s.gc().gameState(), GameState::PREPARING) << "the resume countdown";
        EXPECT_EQ(adverts.banner.back(), "hide");
        // Resuming goes through a countdown and not straight into play, so up to 400 frames are
        // allowed for reaching PLAYING.
        EXPECT_TRUE(s.RunUntilPlaying(400));
    }
}

TEST_F(GameUIPause, EscapeAndPOpenAndCloseThePanel) {
    for (eng::Key key : {eng::Key::Escape, eng::Key::P}) {
        PlaySession s = Session();
        auto& input = eng::ScriptedInput::Install();
        ASSERT_TRUE(s.RunUntilPlaying());
        // Down and up are queued together as one full key press, and the two frames that follow
        // let the HUD handle it. The same key then has to close the panel and start the resume
        // countdown.
        input.KeyDown(key).KeyUp(key);
        s.Frames(2);
        EXPECT_TRUE(Ui(s).pausePanelShown());
        EXPECT_EQ(s.gc().gameState(), GameState::PAUSE);
        input.KeyDown(key).KeyUp(key);
        s.Frames(2);
        EXPECT_FALSE(Ui(s).pausePanelShown());
        EXPECT_EQ(s.gc().gameState(), GameState::PREPARING);
    }
}

// On the pause panel the arrows move the focus through its buttons only: never to the dimmed
// pause button behind it, and every one of them can be reached.
TEST_F(GameUIPause, TheArrowsKeepTheFocusOnThePausePanel) {
    PlaySession s = Session();
    auto& input = eng::ScriptedInput::Install();
    ASSERT_TRUE(s.RunUntilPlaying());
    input.KeyDown(eng::Key::Escape).KeyUp(eng::Key::Escape);
    s.Frames(2);
    ASSERT_TRUE(Ui(s).pausePanelShown());
    auto focused = [] {
        const eng::GameObject* g = eng::FocusedUiObject();
        // A lost focus is recorded as a name of its own, so it makes the final comparison fail
        // where skipping it would hide the loss.
        return g ? g->name() : std::string("none");
    };
    std::set<std::string> seen;
    for (eng::Key k : {eng::Key::LeftArrow, eng::Key::UpArrow, eng::Key::RightArrow, eng::Key::DownArrow,
                       eng::Key::DownArrow, eng::Key::DownArrow, eng::Key::LeftArrow, eng::Key::UpArrow,
                       eng::Key::UpArrow, eng::Key::UpArrow}) {
        input.KeyDown(k).KeyUp(k);
        s.Frames(2);
        seen.insert(focused());
    }
    // Comparing whole sets checks both directions: PauseButton or none would be one name too many,
    // and a button the arrows cannot reach would be one too few. The order in which they are
    // visited is left open.
    EXPECT_EQ(seen, (std::set<std::string>{"Resume", "Replay", "Home", "Settings"}));
}

TEST_F(GameUIPause, LeavingFromThePanelClearsTheBoosts) {
    for (const char* button : {"Home", "Replay"}) {
        SCOPED_TRACE(button);
        PlaySession s = Session();
        ASSERT_TRUE(s.RunUntilPlaying());
        // Both boosts are switched on, so the check after the press fails if either one is left
        // set.
        LevelController::ins->isBoostHealth = LevelController::ins->isBoostSpeedUp = true;
        ButtonNamed(&Ui(s).gameObject(), "PauseButton")->Press();
        // The capture starts after the pause, so the log line looked for comes from the panel's
        // button. Leaving starts at once here, without the one-second wait of the game-over panel.
        eng::LogCapture log;
        ButtonNamed(Ui(s).gPausePanel.Get(), button)->Press();
        EXPECT_FALSE(LevelController::ins->isBoostHealth || LevelController::ins->isBoostSpeedUp);
        EXPECT_TRUE(s.gc().session().leaving());
        EXPECT_TRUE(log.Contains(std::string(button) == "Home" ? "GoToHome" : "ReplayLevel"));
    }
}

// How many sound effects are playing now.
int EffectsPlaying() {
    int n = 0;
    // isPlaying adds 1 for each source that is sounding, so callers compare two counts and need no
    // knowledge of which sound played.
    for (eng::AudioSource* source : AudioManager2::Instance()->audioSourcesSFX()) n += source->isPlaying();
    return n;
}

TEST_F(GameUIPause, ThePanelIsHeardAsItOpensOnEscapeAndAsEachOfItsButtonsIsPressed) {
    for (const char* button : {"Resume", "Replay", "Home"}) {
        SCOPED_TRACE(button);
        PlaySession s = Session();
        auto& input = eng::ScriptedInput::Install();
        ASSERT_TRUE(s.RunUntilPlaying());
        // Other effects may be sounding already, so the checks look for growth over this count and
        // not for a fixed number.
        const int before = EffectsPlaying();
        input.KeyDown(eng::Key::Escape).KeyUp(eng::Key::Escape);
        s.Frames(2);
        ASSERT_TRUE(Ui(s).pausePanelShown());
        const int opened = EffectsPlaying();
        EXPECT_GT(opened, before) << "the panel sounds as it opens";
        // No frame runs between taking opened and counting again, so the panel's sound cannot run
        // out in between and hide the click.
        ButtonNamed(Ui(s).gPausePanel.Get(), button)->Press();
        EXPECT_GT(EffectsPlaying(), opened) << "its button clicks";
    }
}

TEST(GameUIScreens, EveryButtonOfThePlayScreenMakesASound) {
    PlaySession s = Session();
    int buttons = 0;
    for (eng::Button* b : eng::FindObjectsByType<eng::Button>(true)) {
        const std::string& name = b->gameObject().name();
        ++buttons;
        // The pause button's panel sounds as it opens; the game-over panel's routines play
        // their own sound.
        if (name == "PauseButton" || name == "GameOverReplay" || name == "GameOverHome") continue;
        EXPECT_TRUE(b->gameObject().GetComponent<ButtonSound>()) << name << " makes no sound";
    }
    // A loop over no buttons would pass without checking anything; the lower bound rules that out.
    // The exempt buttons count towards it as well, since the counter goes up before they are
    // skipped.
    EXPECT_GE(buttons, 10);
}

TEST(GameUIScreens, CutScenesSwapTheSkipButtonForThePlayItemsAndTheResultHidesBoth) {
    PlaySession s = Session();
    GameUI& ui = Ui(s);
    ASSERT_FALSE(ui.listStartGame.empty());
    // Folds the play items and the tap area, if there is one, into one answer: 1 when all are
    // shown, 0 when all are hidden, -1 when they disagree. A single item left behind therefore
    // fails the comparison.
    auto playItems = [&] {
        std::set<bool> shown;
        for (const auto& item : ui.listStartGame) shown.insert(item->activeSelf());
        if (s.gc().tTapArea) shown.insert(s.gc().tTapArea->activeSelf());
        return shown.size() == 1 ? static_cast<int>(*shown.begin()) : -1;
    };
    ui.StartAnimation();
    EXPECT_TRUE(ui.gButtonSkip->activeSelf());
    EXPECT_EQ(playItems(), 0);
    ui.EndAnimation();
    EXPECT_FALSE(ui.gButtonSkip->activeSelf());
    EXPECT_EQ(playItems(), 1);
    ui.ShowResultScreen();
    EXPECT_TRUE(ui.gGameResult->activeSelf());
    EXPECT_FALSE(ui.gButtonSkip->activeSelf());
    EXPECT_EQ(playItems(), 0);
    EXPECT_FALSE(ui.gReplayScreen->activeSelf());
    ui.ShowReplayScreen();
    EXPECT_TRUE(ui.gReplayScreen->activeSelf());
    // Compares the objects themselves: the controller and the HUD must refer to the same panel, so
    // showing it through one is seen by the other.
    EXPECT_EQ(s.gc().gGameOver.Get(), ui.gGameOver.Get()) << "one game-over panel";
}

TEST_F(Adverts, EndingAnimationHidesTheBannerOnlyOutsideTheGameBuild) {
    // The values stand on both sides of the limit: -1 and 0 hide the banner, 1 and 2 make no
    // banner call at all.
    for (int isBinGame : {-1, 0, 1, 2}) {
        PlaySession s = Session();
        GameConstants::ISBINGAME = isBinGame;
        adverts.banner.clear();
        Ui(s).EndAnimation();
        EXPECT_EQ(adverts.banner, isBinGame < 1 ? std::vector<std::string>{"hide"} : std::vector<std::string>{})
            << isBinGame;
    }
}

TEST(GameUIGameOver, ReplayAndHomeConfirmThePanelThenLeaveASecondLater) {
    for (const char* button : {"GameOverReplay", "GameOverHome"}) {
        SCOPED_TRACE(button);
        PlaySession s = Session();
        GameUI& ui = Ui(s);
        // The panel gets an Animator with the trigger the routine sets, so the confirmation can be
        // read back right after the press, before any frame has run.
        auto* animator = ui.gGameOver->AddComponent<eng::Animator>();
        animator->AddParameter("Confirm", eng::AnimatorParameterType::Trigger);
        ui.gGameOver->SetActive(true);
        eng::LogCapture log;
        eng::Button* b = ButtonNamed(ui.gGameOver.Get(), button);
        ASSERT_TRUE(b);
        b->Press();
        EXPECT_TRUE(animator->IsTriggerSet("Confirm"));
        const char* leave = std::string(button) == "GameOverReplay" ? "ReplayLevel" : "GoToHome";
        // At 60 frames a second, 50 frames are about 0.83 s and the 20 that follow bring it to
        // about 1.17 s. The two checks enclose the one-second delay without depending on the exact
        // frame it ends on.
        s.Frames(50);
        EXPECT_FALSE(s.gc().session().leaving()) << "not before a second";
        s.Frames(20);
        EXPECT_TRUE(s.gc().session().leaving());
        EXPECT_TRUE(log.Contains(leave));
    }
}

}  // namespace
