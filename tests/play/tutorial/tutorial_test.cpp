// The tutorial of the first song: the hand over a player note let sink below the line and the
// tap that plays on, two hands in one frame, a note a slow frame carried out of reach, the
// opponent-note, long-note and wrong-tap boxes, a wrong tap in the lead-in, and the tutorial's
// own switch for the opponent's notes.
#include "play/cutscenes/tutorial_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "frontend/dialog.h"
#include "support/play_fixture.h"

namespace {

using play_test::Entry;
using play_test::kDt;
using play_test::PlaySession;

constexpr float kTimeMoving = 1.25f;

// The tutorial song with a chart of the test's own and a silent clip, played by hand.
PlaySession Tutorial(std::vector<Entry> entries, float clipSeconds = 20.0f) {
    return PlaySession({.songId = "tutorial",
                        .testMode = false,
                        .timeMoving = kTimeMoving,
                        .stageChart = play_test::ChartText(entries),
                        .stageClipSeconds = clipSeconds,
                        .readTutorialBoxes = false});
}

class TutorialTest : public ::testing::Test {
protected:
    TutorialController& Tut(PlaySession& s) {
        TutorialController* t = s.gc().tutorial.Get();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    BoxBase* Note(PlaySession& s, int boxID) {
        for (BoxBase* b : s.Notes())
            if (b->rules.boxID == boxID) return b;
        return nullptr;
    }
    // The name of each marker on screen.
    std::vector<std::string> Markers(PlaySession& s) {
        std::vector<std::string> out;
        for (const auto& m : Tut(s).markers())
            if (m) out.push_back(m.Get()->name());
        return out;
    }
    // A finger tap at a world point (pressed for two frames, then lifted).
    void Tap(PlaySession& s, eng::Vec3 world) {
        if (!input) input = &eng::ScriptedInput::Install();
        const eng::Vec2 at = s.gc().mainCamera->WorldToScreenPoint(world);
        input->Down(finger, at);
        s.Frames(2);
        input->Up(finger);
        s.Frame();
        ++finger;
    }
    eng::Vec3 LaneAtLine(PlaySession& s, int lane) {
        return {s.gc().defaulBoxPos[lane]->transform().position().x, s.gc().JudgeLineY(), 0.0f};
    }
    // Reads the open box through; the number of taps it took.
    int ReadThrough(PlaySession& s) {
        int taps = 0;
        while (Tut(s).box() && taps < 50) {
            Tut(s).Answer();
            s.Frames(3);
            ++taps;
        }
        return taps;
    }
    bool RunUntilState(PlaySession& s, GameState state, int frames = 2000) {
        return s.RunUntil([&] { return s.gc().gameState() == state; }, frames);
    }

    eng::ScriptedInput* input = nullptr;
    int finger = 1;
};

// ---- The hand ----

TEST_F(TutorialTest, ANoteLetSinkHalfAUnitBelowTheLineStopsPlayUnderAHandUntilItIsTapped) {
    PlaySession s = Tutorial({{2.0f, 1}, {6.0f, 2}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    EXPECT_FALSE(Tut(s).opponentNotesShown()) << "hidden from the start";
    ASSERT_TRUE(RunUntilState(s, GameState::PAUSE_TUTORIAL));
    BoxBase* note = Note(s, 1);
    ASSERT_TRUE(note);
    const float line = gc.JudgeLineY();
    EXPECT_LE(note->Y(), line - 0.5f);
    EXPECT_GT(note->Y(), line - 0.5f - 2 * gc.boxSpeed() * kDt) << "stopped as it got there";
    EXPECT_EQ(Markers(s), std::vector<std::string>{"tutorial-hand"});
    const eng::Vec3 at = Tut(s).marker->transform().position();
    EXPECT_FLOAT_EQ(at.x, note->transform().position().x);
    EXPECT_FLOAT_EQ(at.y, line);
    EXPECT_EQ(Tut(s).box(), nullptr) << "a hand comes without a box";

    const float y = note->Y();
    s.Frames(60);
    EXPECT_EQ(note->Y(), y) << "play holds";
    EXPECT_EQ(gc.gameState(), GameState::PAUSE_TUTORIAL);
    // Presses beside the hand, looking for the note, are not judged.
    const int health = gc.health().health;
    for (int lane : {3, 0, 2}) Tap(s, LaneAtLine(s, lane));
    EXPECT_EQ(gc.health().health, health);
    EXPECT_EQ(gc.gameState(), GameState::PAUSE_TUTORIAL);
    EXPECT_FALSE(Tut(s).wrongTapShown);

    Tap(s, LaneAtLine(s, 1));
    EXPECT_TRUE(note->rules.isTouched);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_TRUE(Markers(s).empty());
    EXPECT_FALSE(Tut(s).marker);
    EXPECT_TRUE(Tut(s).opponentNotesShown()) << "the first tap under a hand shows the opponent";
    EXPECT_EQ(gc.judge().missCount, 0);
}

TEST_F(TutorialTest, ANoteTappedBeforeItSinksNeverBringsTheHand) {
    PlaySession s = Tutorial({{2.0f, 0}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(s.RunUntil([&] {
        BoxBase* n = Note(s, 1);
        return n && n->Y() <= gc.JudgeLineY() + 0.1f;
    }));
    Tap(s, LaneAtLine(s, 0));
    ASSERT_TRUE(Note(s, 1) == nullptr || Note(s, 1)->rules.isTouched);
    s.Frames(120);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_TRUE(Markers(s).empty());
    EXPECT_FALSE(Tut(s).opponentNotesShown()) << "only a tap under a hand shows them";
}

TEST_F(TutorialTest, TwoNotesSinkingInOneFrameGetAHandEachAndOneTapRemovesBoth) {
    PlaySession s = Tutorial({{2.0f, 0}, {2.0f, 3, true, 0.0f, true}, {8.0f, 1}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(RunUntilState(s, GameState::PAUSE_TUTORIAL));
    EXPECT_EQ(Markers(s), (std::vector<std::string>{"tutorial-hand", "tutorial-hand"}));
    EXPECT_EQ(Tut(s).marker.Get(), Tut(s).markers().back().Get()) << "the last placed";
    std::vector<eng::Ref<eng::GameObject>> hands = Tut(s).markers();
    // A tap on one plays on; the other, still untapped below the line, stops play again at once
    // under a hand of its own, and none of the first two is left behind.
    Tap(s, LaneAtLine(s, 3));
    for (const auto& h : hands) EXPECT_FALSE(h);
    EXPECT_EQ(gc.gameState(), GameState::PAUSE_TUTORIAL);
    ASSERT_EQ(Markers(s), std::vector<std::string>{"tutorial-hand"});
    EXPECT_FLOAT_EQ(Tut(s).marker->transform().position().x, LaneAtLine(s, 0).x);
    Tap(s, LaneAtLine(s, 0));
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_TRUE(Markers(s).empty());
    EXPECT_EQ(gc.judge().missCount, 0);
}

TEST_F(TutorialTest, ANoteASlowFrameCarriedOutOfReachDoesNotStopPlay) {
    PlaySession s = Tutorial({{2.0f, 2}, {9.0f, 1}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(s.RunUntil([&] {
        BoxBase* n = Note(s, 1);
        return n && n->Y() < gc.JudgeLineY() + 0.3f;
    }));
    // One stalled frame: the note falls from above the line to below everything a tap reaches
    // (a short note is reached down to its own length below the line). Stopped under a hand,
    // it could never be tapped, and play would wait for ever.
    s.Frame(2.5f / gc.boxSpeed());
    BoxBase* note = Note(s, 1);
    ASSERT_TRUE(note);
    ASSERT_LT(note->Y(), gc.JudgeLineY() - GameConstants::DBSIZE);
    for (const std::string& m : Markers(s)) EXPECT_NE(m, "tutorial-hand");
    // It is missed instead, which the wrong-tap box explains; reading it plays on.
    EXPECT_EQ(gc.judge().missCount, 1);
    EXPECT_EQ(Markers(s), std::vector<std::string>{"tutorial-warning"});
    ReadThrough(s);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
}

TEST_F(TutorialTest, OnlyPlayingIsChecked) {
    PlaySession s = Tutorial({{2.0f, 1}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(s.RunUntil([&] {
        BoxBase* n = Note(s, 1);
        return n && n->Y() < gc.JudgeLineY() + 0.2f;
    }));
    gc.motion().PauseGame();
    // The note below the line while play is paused (a revival's rewind can leave one there).
    gc.boxsContainer->transform().SetLocalPosition(gc.boxsContainer->transform().localPosition() -
                                                   eng::Vec3{0, 0.8f, 0});
    s.Frames(30);
    EXPECT_EQ(gc.gameState(), GameState::PAUSE);
    EXPECT_TRUE(Markers(s).empty());
}

// ---- The opponent's notes ----

TEST_F(TutorialTest, TheOpponentBoxWaitsForTheFirstTapAndAShownNoteAndIsShownOnce) {
    // An opponent note before the first tap (hidden), the player's note under the hand, then
    // two opponent notes spawned after it (shown).
    PlaySession s = Tutorial({{1.5f, 0, false}, {3.0f, 1}, {6.0f, 2, false}, {7.0f, 3, false}, {11.0f, 1}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(RunUntilState(s, GameState::PAUSE_TUTORIAL));
    EXPECT_EQ(Markers(s), std::vector<std::string>{"tutorial-hand"}) << "the hidden opponent note passed";
    Tap(s, LaneAtLine(s, 1));
    ASSERT_EQ(gc.gameState(), GameState::PLAYING);

    ASSERT_TRUE(RunUntilState(s, GameState::PAUSE_TUTORIAL));
    BoxBase* op = Note(s, 3);
    ASSERT_TRUE(op);
    EXPECT_TRUE(op->rules.isOpponent);
    EXPECT_TRUE(op->rules.isShowNote);
    EXPECT_LE(op->Y(), gc.JudgeLineY() + 1.0f);
    EXPECT_TRUE(Tut(s).opponentNoteShown);
    EXPECT_EQ(Markers(s), std::vector<std::string>{"tutorial-warning"});
    ASSERT_TRUE(Tut(s).box());
    EXPECT_EQ(Tut(s).box()->dialogTextId, "") << "the box's own text";
    const int headOrder = 10;
    EXPECT_EQ(op->icon->sortingOrder, 200) << "the note shows above the box";

    EXPECT_GE(ReadThrough(s), 2);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_EQ(op->icon->sortingOrder, headOrder);
    EXPECT_TRUE(Markers(s).empty());
    // The next opponent note passes the line without a box.
    ASSERT_TRUE(s.RunUntil([&] { return Note(s, 4) && Note(s, 4)->rules.isTouched; }));
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
}

TEST_F(TutorialTest, TheTutorialsSwitchDecidesWhichOpponentNotesAreShownNotTheRemoteValue) {
    GameConstants::ISOPNINTU = 1;
    PlaySession s = Tutorial({{1.5f, 0, false}, {3.0f, 1}, {6.0f, 2, false}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(s.RunUntil([&] { return Note(s, 1) != nullptr; }));
    EXPECT_FALSE(Note(s, 1)->rules.isShowNote);
    ASSERT_TRUE(RunUntilState(s, GameState::PAUSE_TUTORIAL));
    Tap(s, LaneAtLine(s, 1));
    ASSERT_TRUE(s.RunUntil([&] { return Note(s, 3) != nullptr; }));
    EXPECT_TRUE(Note(s, 3)->rules.isShowNote);
    EXPECT_EQ(GameConstants::ISOPNINTU, 1) << "the remote-tuned value is left alone";
    EXPECT_TRUE(gc.TutorialShowsOpponentNotes());
}

// ---- Long notes and wrong taps ----

TEST_F(TutorialTest, TheFirstPlayerLongNoteAtTheLineIsExplainedOnceUnderAHand) {
    PlaySession s = Tutorial({{2.0f, 0, false, 1.0f}, {3.0f, 2, true, 1.2f}, {6.0f, 1, true, 1.2f}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(RunUntilState(s, GameState::PAUSE_TUTORIAL));
    BoxBase* note = Note(s, 2);
    ASSERT_TRUE(note && note->fromLongPool());
    EXPECT_LE(note->Y(), gc.JudgeLineY() + 1.0f);
    EXPECT_GT(note->Y(), gc.JudgeLineY() + 0.9f) << "at the line, within one unit above it";
    EXPECT_TRUE(Tut(s).longNoteShown);
    EXPECT_EQ(Markers(s), std::vector<std::string>{"tutorial-hand"});
    ASSERT_TRUE(Tut(s).box());
    EXPECT_EQ(Tut(s).box()->dialogTextId, "tutorial-long-note");
    ReadThrough(s);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_TRUE(Markers(s).empty());

    // Held through, and the next long note comes without a box.
    if (!input) input = &eng::ScriptedInput::Install();
    ASSERT_TRUE(s.RunUntil([&] { return note->Y() <= gc.JudgeLineY() + 0.1f; }));
    input->Down(9, gc.mainCamera->WorldToScreenPoint(LaneAtLine(s, 2)));
    ASSERT_TRUE(s.RunUntil([&] { return Note(s, 3) && Note(s, 3)->Y() <= gc.JudgeLineY() + 0.5f; }));
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_EQ(Tut(s).box(), nullptr);
    EXPECT_TRUE(Note(s, 2) == nullptr || Note(s, 2)->rules.isTouched);
    input->Up(9);
}

TEST_F(TutorialTest, ATouchedLongNoteIsNotExplained) {
    PlaySession s = Tutorial({{2.0f, 2, true, 1.2f}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_TRUE(s.RunUntil([&] { return Note(s, 1) && Note(s, 1)->Y() <= gc.JudgeLineY() + 1.3f; }));
    Note(s, 1)->rules.isTouched = true;  // a finger already on it
    s.Frames(30);
    EXPECT_FALSE(Tut(s).longNoteShown);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
}

TEST_F(TutorialTest, TheFirstWrongTapOpensItsBoxOnceAndCostsHealthAsUsual) {
    PlaySession s = Tutorial({{6.0f, 0}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilSongStarted());
    const int health = gc.health().health;
    Tap(s, LaneAtLine(s, 3));
    EXPECT_EQ(gc.gameState(), GameState::PAUSE_TUTORIAL);
    EXPECT_LT(gc.health().health, health);
    EXPECT_TRUE(Tut(s).wrongTapShown);
    ASSERT_TRUE(Tut(s).box());
    EXPECT_EQ(Tut(s).box()->dialogTextId, "tutorial-wrong-tap");
    EXPECT_EQ(Markers(s), std::vector<std::string>{"tutorial-warning"});
    EXPECT_FLOAT_EQ(Tut(s).marker->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(Tut(s).marker->transform().position().y, gc.JudgeLineY());

    // Wrong taps under the box open nothing more and cost nothing: play is held.
    const int underTheBox = gc.health().health;
    for (int lane : {2, 0, 1, 3, 2}) Tap(s, LaneAtLine(s, lane));
    EXPECT_EQ(gc.health().health, underTheBox);
    EXPECT_EQ(gc.gameState(), GameState::PAUSE_TUTORIAL);
    ReadThrough(s);
    EXPECT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_TRUE(Markers(s).empty());
    const float song = s.SongPosition();
    s.Frames(30);
    EXPECT_GT(s.SongPosition(), song) << "the music plays on";
    Tap(s, LaneAtLine(s, 1));
    EXPECT_EQ(gc.gameState(), GameState::PLAYING) << "once";
}

TEST_F(TutorialTest, AWrongTapInTheLeadInNeverStartsTheSongUnderTheBox) {
    PlaySession s = Tutorial({{4.0f, 0}});
    GameController& gc = s.gc();
    ASSERT_TRUE(s.RunUntilPlaying());
    ASSERT_FALSE(gc.motion().IsSongStarted());
    const float start = gc.playTime;
    Tap(s, LaneAtLine(s, 3));
    ASSERT_EQ(gc.gameState(), GameState::PAUSE_TUTORIAL);
    const float stoppedAt = gc.playTime;
    s.Frames(3 * 60);
    EXPECT_FALSE(gc.motion().IsSongStarted()) << "not under the box";
    ReadThrough(s);
    ASSERT_EQ(gc.gameState(), GameState::PLAYING);
    EXPECT_FALSE(gc.motion().IsSongStarted()) << "the rest of the lead-in comes first";
    ASSERT_TRUE(s.RunUntilSongStarted());
    EXPECT_NEAR(gc.playTime - start, kTimeMoving, 2 * kDt) << "the notes stood while the box was up";
    EXPECT_LT(stoppedAt - start, kTimeMoving);
}

}  // namespace
