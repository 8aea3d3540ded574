// A new player finishes the tutorial song in a real window by following its boxes, with SDL key
// and mouse events: a note let sink stops play under a hand until its lane key is pressed; the
// boxes for the opponent's notes, the long note and a wrong tap are clicked through; the song
// plays to its end (at three times its speed, to keep the run short). Screenshots of the hand
// and of a box are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "play/notes/box_base.h"
#include "desktop_play.h"
#include "frontend/dialog.h"
#include "play/session/game_controller.h"
#include "play/cutscenes/tutorial_controller.h"
#include "support/play_window.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"
#include "support/play_window_test.h"
#include "support/current_play.h"

namespace {

using play_window::kH;

class TutorialWindow : public play_window::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::string error;
        ASSERT_TRUE(StartDesktopPlay("tutorial", DifficultMode::normal, &error)) << error;
    }
    void Click(SDL_Point p) { window_pointer::Click(window, p, [this] { Frame(); }); }
    // The middle of an element under an object, in window points.
    std::optional<SDL_Point> PointOf(const eng::GameObject& under, const std::string& name) {
        for (const eng::UiNode& n : eng::UiLayout::Shared().nodes()) {
            if (!n.object || n.object->name() != name || !n.object->activeInHierarchy()) continue;
            for (const eng::GameObject* g = n.object; g; g = g->parent())
                if (g == &under) return window_pointer::WindowPoint(window, n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2);
        }
        return std::nullopt;
    }
    // A world point on the screen, pixels from the top left.
    SDL_Point ScreenOf(eng::Vec3 world) {
        const eng::Vec2 p = play_test::CurrentPlay()->mainCamera->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), kH - static_cast<int>(p.y)};
    }
    std::vector<BoxBase*> Notes() const { return play_window::ActiveNotes(*play_test::CurrentPlay()); }
};

TEST_F(TutorialWindow, ANewPlayerFinishesTheTutorialByFollowingItsBoxes) {
    play_window::Player keys;
    std::set<std::string> boxesRead;  // by text id ("" for the box's own text)
    bool handSeen = false, wrongTapDone = false, spedUp = false;
    int hands = 0, unlaidFrames = 0;
    int firstPlayerNote = 0;
    std::filesystem::path handShot, boxShot;
    SDL_Point handAt{};
    int lastClick = 0;

    GameController* gc = nullptr;
    // At most 120 s of frames.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        Frame();
        gc = play_test::CurrentPlay();
        if (!gc || !gc->tutorial) continue;
        TutorialController& tut = *gc->tutorial.Get();
        if (gc->gameState() == GameState::PRE_GAME_OVER) break;
        const float line = gc->JudgeLineY();

        // A box on screen: read it through, a click on it every quarter of a second.
        if (DialogueBox* box = tut.box()) {
            if (boxShot.empty() && box->dialogTextId.empty()) {
                for (int i = 0; i < 150; ++i) Frame();  // the first line types in
                boxShot = Shot("tutorial_box.png");
            }
            boxesRead.insert(box->dialogTextId);
            const std::optional<SDL_Point> panel = PointOf(box->gameObject(), "DialoguePanel");
            // A box opened in this frame is laid out by the next.
            ASSERT_LT(panel ? (unlaidFrames = 0) : ++unlaidFrames, 5) << "the box's panel is on screen";
            if (panel && frame - lastClick > 15) {
                Click(*panel);
                lastClick = frame;
            }
            continue;
        }
        // A hand: the player presses the lane key of each note let pass below the line.
        if (gc->gameState() == GameState::PAUSE_TUTORIAL && tut.marker) {
            if (!handSeen) {
                handSeen = true;
                handAt = ScreenOf(tut.marker->transform().position());
                for (int i = 0; i < 10; ++i) Frame();
                handShot = Shot("tutorial_hand.png");
            }
            ++hands;
            for (BoxBase* b : Notes())
                if (!b->rules.isOpponent && !b->rules.isTouched && b->Y() <= line - 0.5f) keys.Press(*b);
        }
        // Once the opponent has been explained: one tap near the line where no note is.
        if (boxesRead.count("") && !wrongTapDone && gc->gameState() == GameState::PLAYING) {
            bool clear = true;
            for (BoxBase* b : Notes())
                if (b->rules.lane == 3 && std::fabs(b->Y() - line) < 3.0f) clear = false;
            if (clear) {
                const SDL_Point p = ScreenOf({gc->defaulBoxPos[3]->transform().position().x, line, 0});
                Click(window_pointer::WindowPoint(window, static_cast<float>(p.x), static_cast<float>(p.y)));
                wrongTapDone = true;
                continue;
            }
        }

        // The song plays at three times its speed, its boxes and hand still stopping it where
        // they teach, its notes still hit by their lane keys, so the run stays short.
        if (!spedUp && gc->gameState() == GameState::PLAYING) spedUp = gc->motion().changeGameSpeed(3.0f);

        // A new player lets the first note pass.
        keys.Frame(*gc, [&](const BoxBase& b) {
            if (firstPlayerNote == 0) firstPlayerNote = b.rules.boxID;
            return b.rules.boxID == firstPlayerNote && !handSeen;
        });
    }
    ASSERT_TRUE(gc);
    EXPECT_EQ(gc->gameState(), GameState::PRE_GAME_OVER)
        << "the song played to its end; at " << gc->musicController->GetCurrentTimePlay() << " s, "
        << hands << " frames under a hand, " << (gc->tutorial->box() ? "a box open" : "no box");
    EXPECT_TRUE(handSeen);
    EXPECT_EQ(boxesRead, (std::set<std::string>{"", "tutorial-long-note", "tutorial-wrong-tap"}));
    EXPECT_GT(gc->judge().score, 0);

    // The hand: its pink cuff and white glove above the judge line where it points.
    ASSERT_FALSE(handShot.empty());
    screenshot::Shot hand(handShot);
    ASSERT_TRUE(hand.ok());
    const int x0 = handAt.x - 70, x1 = handAt.x + 70, y0 = handAt.y - 190, y1 = handAt.y + 5;
    EXPECT_GT(hand.Count(x0, y0, x1, y1, [](screenshot::Rgb c) { return c.r > 0.9f && c.g < 0.5f && c.b > 0.4f && c.b < 0.7f; }), 300)
        << "the cuff";
    EXPECT_GT(hand.Count(x0, y0, x1, y1, [](screenshot::Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.9f; }), 1500)
        << "the glove";

    // The box: a panel at the top, under the score line, with light text on it.
    ASSERT_FALSE(boxShot.empty());
    screenshot::Shot box(boxShot);
    ASSERT_TRUE(box.ok());
    EXPECT_GT(box.Bright(40, 110, 500, 330, 0.85f), 0.02f) << "the typed text";
    EXPECT_LT(box.Bright(40, 110, 500, 330, 0.85f), 0.5f);
}

}  // namespace
