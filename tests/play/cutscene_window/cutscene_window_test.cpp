// A story week's first song in a real window: its start cut-scene (the singers walk in from
// behind the drapes under spotlights, no play HUD over it), then the dialogue box with the
// speaker's portrait and name plate on the speaker's side and a continue mark, which a click
// advances; the skip button ends the scene and play starts. Driven by SDL events, checked on
// screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/desktop/desktop.h"
#include "engine/ui/draw_list.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "desktop_play.h"
#include "frontend/dialog.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "play/stage/stage_components.h"
#include "support/job_frames.h"
#include "support/play_window.h"
#include "support/play_window_test.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"
#include "support/current_play.h"

namespace {


class CutSceneWindow : public play_window::WindowTest {
protected:
    // Real frames (about 60 a second) until the condition holds, each once the jobs started so
    // far have ended; false when it did not within that many frames.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return test_support::StepFrames([this] { Frame(); }, done, static_cast<int>(seconds * 60));
    }
    // The middle of the laid-out element of that name, in window points.
    SDL_Point Middle(std::string_view name) {
        SDL_Point p{0, 0};
        EXPECT_TRUE(window_pointer::PointIn(window, name, 0.5f, 0.5f, &p)) << "not laid out: " << name;
        return p;
    }
    void Click(SDL_Point p) {
        window_pointer::Click(window, p, [this] { Frame(); });
    }
    static Dialog* OpenBox() {
        for (Dialog* d : eng::FindObjectsByType<Dialog>()) return d;  // active ones only
        return nullptr;
    }
};

bool Reddish(screenshot::Rgb c) { return c.r > 0.35f && c.r > 2 * c.g && c.r > 1.5f * c.b; }
bool Violet(screenshot::Rgb c) { return c.b > 0.15f && c.b > c.g && c.r < 0.4f; }
bool Gold(screenshot::Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.5f; }

TEST_F(CutSceneWindow, TheStartCutSceneTalksAClickAdvancesItAndSkipEndsIt) {
    std::string error;
    ASSERT_TRUE(StartDesktopPlay("mara-vale_tide-runner", DifficultMode::normal, &error)) << error;
    RunFor(1.2);
    GameController* gc = play_test::CurrentPlay();
    ASSERT_TRUE(gc);
    EXPECT_FALSE(gc->isReady);

    // The intro: drapes at both sides of the screen, the hall dark between them.
    {
        screenshot::Shot intro(Shot("cutscene_intro.png"));
        ASSERT_TRUE(intro.ok());
        EXPECT_TRUE(Reddish(intro.Mean(0, 700, 30, 900))) << "the left drape";
        EXPECT_TRUE(Reddish(intro.Mean(510, 700, 540, 900))) << "the right drape";
    }
    // The singers walk in from behind the drapes: the hall is drawn before them, the drapes
    // after; the play HUD's health bar is not over the story.
    {
        // Each picture's last place in the frame: the walking singers come after the stage's own.
        std::map<std::string, size_t> drawnAt;
        const eng::DrawList& list = desktop->renderer()->drawList();
        for (size_t i = 0; i < list.worldCount(); ++i)
            if (const auto& sprite = list.commands()[i].sprite) drawnAt[sprite->picture] = i;
        auto at = [&](const std::string& prefix) {
            for (const auto& [picture, i] : drawnAt)
                if (picture.rfind(prefix, 0) == 0) return static_cast<long>(i);
            return -1L;
        };
        const long hall = at("Art/cutscenes/curtain.png"), drapes = at("Art/cutscenes/curtain-front");
        const long singer = std::max(at("Art/chars/mara"), at("Art/chars/default-bf"));
        ASSERT_GE(hall, 0);
        ASSERT_GE(drapes, 0);
        if (singer >= 0) {
            EXPECT_LT(hall, singer);
            EXPECT_GT(drapes, singer) << "the drapes hang in front of the singers";
        }
        for (const eng::UiNode& n : eng::UiLayout::Shared().nodes())
            EXPECT_NE(n.object->name(), "HealthBar") << "the health bar shows over the cut-scene";
    }

    // Then the dialogue: the opponent speaks first, the box types the line in.
    Dialog* box = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (box = OpenBox()) != nullptr; }, 6.0)) << "the dialogue opens";
    ASSERT_TRUE(RunUntil([&] { return !box->runner().typing(); }, 6.0));
    EXPECT_EQ(box->runner().lineIndex(), 0);
    EXPECT_TRUE(box->opPlayer->activeSelf());
    EXPECT_FALSE(box->myPlayer->activeSelf());
    eng::GameObject* panel = box->dialogText->gameObject().parent();
    {
        screenshot::Shot a(Shot("cutscene_dialogue_op.png"));
        ASSERT_TRUE(a.ok());
        const eng::UiNode* p = eng::UiLayout::Shared().NodeOf(panel);
        ASSERT_TRUE(p);
        const int x = static_cast<int>(p->rect.x), y = static_cast<int>(p->rect.y);
        // The box's face (inside its rim), and white text in it.
        EXPECT_TRUE(Violet(a.Mean(x + 20, y + p->rect.h * 0.7f, x + 60, y + p->rect.h * 0.9f)));
        int white = 0;
        for (int yy = y + 20; yy < y + 70; ++yy)
            for (int xx = x + 20; xx < x + 400; ++xx) {
                const screenshot::Rgb c = a.At(xx, yy);
                white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f ? 1 : 0;
            }
        EXPECT_GT(white, 150) << "the typed line";
        // The speaker's portrait inside the box, its name on the plate, and the mark that the
        // finished line waits for a tap.
        const eng::UiNode* face = eng::UiLayout::Shared().NodeOf(box->opPlayer.Get());
        ASSERT_TRUE(face);
        EXPECT_GE(face->rect.y, p->rect.y);
        EXPECT_LE(face->rect.y + face->rect.h, p->rect.y + p->rect.h) << "the portrait stays in the box";
        ASSERT_TRUE(box->namePlate && box->namePlate->activeInHierarchy());
        EXPECT_EQ(box->nameText->text, "Mara Vale");
        ASSERT_TRUE(box->continueMark);
        EXPECT_TRUE(box->continueMark->activeInHierarchy());
        // The opponent speaks from the left: its plate on the box's left, the text right of its
        // face; the mark drawn in gold at the box's foot.
        const eng::UiNode* plate = eng::UiLayout::Shared().NodeOf(box->namePlate.Get());
        const eng::UiNode* text = eng::UiLayout::Shared().NodeOf(&box->dialogText->gameObject());
        ASSERT_TRUE(plate && text);
        EXPECT_LT(plate->rect.x + plate->rect.w, p->rect.x + p->rect.w / 2);
        EXPECT_GE(text->rect.x, face->rect.x + face->rect.w);
        const eng::Text* arrow = box->continueMark->GetComponent<eng::Text>();
        std::optional<eng::PixelRect> mark;
        for (const eng::DrawCommand& cmd : desktop->renderer()->drawList().commands())
            if (cmd.kind == eng::DrawCommand::Kind::Text && cmd.text == arrow) mark = cmd.dst;
        ASSERT_TRUE(mark) << "the continue mark is drawn";
        EXPECT_GT(mark->y, p->rect.y + p->rect.h / 2) << "at the box's foot";
        EXPECT_GT(a.Count(static_cast<int>(mark->x), static_cast<int>(mark->y), static_cast<int>(mark->x + mark->w),
                          static_cast<int>(mark->y + mark->h), Gold),
                  40)
            << "in gold";
    }

    // A click on the box shows the next line: the player's side speaks.
    Click(Middle("DialoguePanel"));
    EXPECT_EQ(box->runner().lineIndex(), 1);
    EXPECT_TRUE(box->myPlayer->activeSelf());
    EXPECT_FALSE(box->opPlayer->activeSelf());
    EXPECT_FALSE(box->continueMark->activeInHierarchy()) << "no mark while the line types";
    ASSERT_TRUE(RunUntil([&] { return !box->runner().typing(); }, 6.0));
    EXPECT_EQ(box->nameText->text, "You");
    {
        // The player speaks from the right: face and plate on the box's right, the text left of
        // the face, the player's face drawn there.
        screenshot::Shot b(Shot("cutscene_dialogue_bf.png"));
        ASSERT_TRUE(b.ok());
        const eng::UiNode* p = eng::UiLayout::Shared().NodeOf(panel);
        const eng::UiNode* face = eng::UiLayout::Shared().NodeOf(box->myPlayer.Get());
        const eng::UiNode* plate = eng::UiLayout::Shared().NodeOf(box->namePlate.Get());
        const eng::UiNode* text = eng::UiLayout::Shared().NodeOf(&box->dialogText->gameObject());
        ASSERT_TRUE(p && face && plate && text);
        const float middle = p->rect.x + p->rect.w / 2;
        EXPECT_GT(face->rect.x, middle);
        EXPECT_LE(face->rect.x + face->rect.w, p->rect.x + p->rect.w) << "the portrait stays in the box";
        EXPECT_GT(plate->rect.x, middle);
        EXPECT_LE(text->rect.x + text->rect.w, face->rect.x);
        const int x0 = static_cast<int>(face->rect.x), y0 = static_cast<int>(face->rect.y);
        const int x1 = static_cast<int>(face->rect.x + face->rect.w), y1 = static_cast<int>(face->rect.y + face->rect.h);
        EXPECT_GT(b.Count(x0, y0, x1, y1, Reddish), 200) << "the player's red cap on the face";
    }

    // The skip button ends the cut-scene: the box goes, play starts.
    ASSERT_TRUE(gc->gameUI && gc->gameUI->gButtonSkip && gc->gameUI->gButtonSkip->activeInHierarchy());
    Click(Middle(gc->gameUI->gButtonSkip->name()));
    EXPECT_TRUE(gc->isReady);
    EXPECT_FALSE(box->gameObject().activeSelf());
    for (const auto& object : gc->mapData->listStartAnimation) EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return gc->gameState() == GameState::PLAYING; }, 8.0));
    Shot("cutscene_skipped.png");
}

}  // namespace
