// The note highway in a real window (under a virtual X display): the lanes' tints rise from the
// judge line and fade out before the top of the screen, a long note's tail is about as wide as
// its head, the score frame hides a note that passes under it, a judgement (a miss too) shows
// by the lanes, not over a singer, and the health bar carries the singers' faces between its red
// and green sides in a dark frame; a wide window fills the bars beside the play area with the
// stage, dimmed. The play is paused so the notes
// stand where they are put; each pair of shots is of one frame, with and without a part.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/layout.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "play/notes/box_base.h"
#include "play/stage/character.h"
#include "play/stage/map_data.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/stage/play_view.h"
#include "support/play_fixture.h"
#include "support/play_window_test.h"
#include "support/screenshot.h"
#include "support/current_play.h"

namespace {

namespace fs = std::filesystem;
using play_window::kH;
using play_window::kW;
using screenshot::Rgb;

float Diff(Rgb a, Rgb b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// How far two shots differ in a box: the mean and the largest of the pixels' differences.
struct Change {
    float mean = 0, most = 0;
};
Change Between(const fs::path& a, const fs::path& b, int x0, int y0, int x1, int y1) {
    const screenshot::Shot sa(a), sb(b);
    Change c;
    if (!sa.ok() || !sb.ok()) return c;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const float d = Diff(sa.At(x, y), sb.At(x, y));
            c.mean += d;
            c.most = std::max(c.most, d);
        }
    if (n) c.mean /= static_cast<float>(n);
    return c;
}

class HighwayWindow : public play_window::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        // A chart of ours whose one note comes long after the shots (and before the song ends).
        const std::string song = DefaultSongId();
        std::ofstream(data.path() / (song + ".json")) << play_test::ChartText({{.start = 60.0f, .noteId = 0}}, 96);
        std::string error;
        ASSERT_TRUE(StartDesktopPlay(song, DifficultMode::normal, &error)) << error;
        for (int i = 0; i < 3000 && !(gc() && gc()->motion().IsSongStarted()); ++i) Frame();
        ASSERT_TRUE(gc() && gc()->motion().IsSongStarted());
        gc()->motion().PauseGame();
        // The stage held where the camera looks at no singer.
        if (eng::GameObject* bg = gc()->background.Get()) {
            eng::Tweens::KillTweensOf(bg);
            bg->transform().SetLocalPosition({0, 0, 0});
        }
        Frame();
    }
    GameController* gc() const { return play_test::CurrentPlay(); }

    // A note of the player's in a lane, its head standing at a world height.
    BoxBase* NoteAt(int lane, float y, float length) {
        const size_t before = play_window::ActiveNotes(*gc()).size();
        gc()->SpawnNote(1.0f, 900 + lane, 1.0f, length, true, lane, 0, true);
        const std::vector<BoxBase*> notes = play_window::ActiveNotes(*gc());
        if (notes.size() != before + 1) return nullptr;
        BoxBase* box = notes.back();
        const eng::Vec3 at = box->gameObject().transform().position();
        box->gameObject().transform().SetPosition({at.x, y, at.z});
        return box;
    }

    // The last drawn box of a picture, in screen pixels from the top left.
    std::optional<eng::PixelRect> Drawn(const eng::SpriteRenderer* sr) {
        if (!sr || !sr->sprite) return std::nullopt;
        const eng::DrawList& list = desktop->renderer()->drawList();
        for (size_t i = 0; i < list.worldCount(); ++i)
            if (list.commands()[i].sprite.get() == sr->sprite.get()) return list.commands()[i].dst;
        return std::nullopt;
    }

    // World heights of the screen's top, and the judge line's row from the top of the screen.
    float ScreenTopY() const {
        const eng::Camera* cam = gc()->mainCamera.Get();
        return cam->gameObject().transform().position().y + cam->orthographicSize;
    }
    float JudgeLineRow() const {
        return static_cast<float>(kH) - gc()->mainCamera->WorldToScreenPoint({0, gc()->JudgeLineY(), 0}).y;
    }
};

TEST_F(HighwayWindow, TheLanesRiseFromTheJudgeLineAndFadeOutBeforeTheTop) {
    const std::vector<PlayView*> views = eng::FindObjectsByType<PlayView>();
    ASSERT_EQ(views.size(), 1u);
    const fs::path lit = Shot("highway_lanes.png");
    const float line = JudgeLineRow();
    std::vector<eng::Color> colours;
    for (const auto& ref : views[0]->laneStrips) {
        eng::SpriteRenderer* strip = ref.Get();
        ASSERT_TRUE(strip);
        const std::optional<eng::PixelRect> box = Drawn(strip);
        ASSERT_TRUE(box);
        EXPECT_GT(box->y + box->h, line) << "the lane reaches under its receptor";
        EXPECT_LT(box->y + box->h, line + 100) << "and stops there";
        colours.push_back(strip->color);
        strip->color.a = 0;
    }
    const fs::path bare = Shot("highway_lanes-bare.png");
    for (size_t i = 0; i < colours.size(); ++i) views[0]->laneStrips[i]->color = colours[i];
    const int row = static_cast<int>(line);
    const Change low = Between(lit, bare, 40, row - 170, kW - 40, row - 70);
    const Change top = Between(lit, bare, 40, 90, kW - 40, 250);
    EXPECT_GT(low.mean, 0.02f) << "the lanes show above the judge line";
    EXPECT_LT(top.mean, low.mean * 0.25f) << "and fade out over the sky";
}

TEST_F(HighwayWindow, ALongNotesTailIsAboutAsWideAsItsHead) {
    BoxBase* note = NoteAt(1, gc()->JudgeLineY() + 1.5f, 4.0f);
    ASSERT_TRUE(note);
    Frame();
    Shot("highway_tail.png");
    const std::optional<eng::PixelRect> head = Drawn(note->icon.Get());
    const std::optional<eng::PixelRect> tail = Drawn(note->line.Get());
    ASSERT_TRUE(head && tail);
    // The tail's picture is all body; the head's arrow spans 92 of its 128 pixels.
    const float headWidth = head->w * 92.0f / 128.0f, tailWidth = tail->w;
    EXPECT_GT(tailWidth, headWidth * 0.35f) << "tail " << tailWidth << " px beside a head of " << headWidth;
    EXPECT_LT(tailWidth, headWidth * 0.7f);
    EXPECT_GT(tail->h, 200.0f) << "the tail reaches up the lane";
}

TEST_F(HighwayWindow, TheScoreFrameIsDrawnOverANoteComingInUnderIt) {
    // A head and a tail under the score line's frame, at the top of the screen.
    BoxBase* head = NoteAt(0, ScreenTopY() - 0.5f, GameConstants::DBSIZE);
    BoxBase* tail = NoteAt(2, ScreenTopY() - 3.0f, 6.0f);
    ASSERT_TRUE(head && tail);
    Frame();
    const fs::path with = Shot("highway_under_hud.png");
    const std::optional<eng::PixelRect> drawn = Drawn(head->icon.Get());
    ASSERT_TRUE(drawn);
    EXPECT_LT(drawn->y, 60.0f) << "the head stands under the frame";
    for (BoxBase* b : {head, tail})
        for (eng::SpriteRenderer* sr : {b->icon.Get(), b->line.Get(), b->lineEnd.Get()})
            if (sr) sr->color.a = 0;
    const fs::path without = Shot("highway_under_hud-bare.png");
    // Inside the frame's rim, where the score line is written.
    const Change c = Between(with, without, 24, 18, kW - 112, 66);
    EXPECT_LT(c.most, 0.06f) << "a note shows through the score frame";
}

TEST_F(HighwayWindow, AMissShowsItsTextByTheLanesAndTheSingersMissPose) {
    gc()->motion().ResumeGame();
    for (int i = 0; i < 3000 && !gc()->isPlaying(); ++i) Frame();
    ASSERT_TRUE(gc()->isPlaying());
    // A note of the player's just past the judge line, left to go by.
    ASSERT_TRUE(NoteAt(2, gc()->JudgeLineY() - 0.6f, GameConstants::DBSIZE));
    for (int i = 0; i < 600 && gc()->judge().missCount == 0; ++i) Frame();
    ASSERT_EQ(gc()->judge().missCount, 1);
    for (int i = 0; i < 4; ++i) Frame();
    const screenshot::Shot shot(Shot("highway_miss.png"));
    ASSERT_TRUE(shot.ok());

    const std::vector<PlayView*> views = eng::FindObjectsByType<PlayView>();
    ASSERT_EQ(views.size(), 1u);
    const eng::Text* word = views[0]->judgementText.Get();
    ASSERT_TRUE(word && word->gameObject().activeInHierarchy());
    EXPECT_EQ(word->text, "MISS");
    EXPECT_GT(word->color.a, 0.9f);
    // Where it was drawn: under the receptors, above the health bar, clear of the player.
    std::optional<eng::PixelRect> drawn;
    const eng::DrawList& list = desktop->renderer()->drawList();
    for (const eng::DrawCommand& cmd : list.commands())
        if (cmd.kind == eng::DrawCommand::Kind::Text && cmd.text == word) drawn = cmd.dst;
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawn->y, JudgeLineRow()) << "below the judge line";
    EXPECT_LT(drawn->y + drawn->h, kH - 60.0f) << "above the health bar";
    const Character* me = gc()->mapData->myPlayer.Get();
    ASSERT_TRUE(me);
    if (const std::optional<eng::PixelRect> singer = Drawn(me->spriteRenderer())) {
        const eng::PixelRect both = singer->Intersect(*drawn);
        EXPECT_LT(both.w * both.h, 0.1f * drawn->w * drawn->h) << "the word stands clear of the player";
    }
    // The health bar carries both singers' faces.
    int faces = 0;
    for (const eng::DrawCommand& cmd : list.commands())
        if (cmd.sprite && cmd.sprite->picture.find("-icon") != std::string::npos &&
            cmd.sprite->picture.rfind("Art/chars/", 0) == 0 && cmd.dst.y > JudgeLineRow())
            ++faces;
    EXPECT_EQ(faces, 2) << "the singers' icons on the health bar";
    // The bar's sides in their colours inside its dark frame, clear of the faces in its middle:
    // the opponent's red from the left, the player's green to the right.
    const eng::UiNode* bar = eng::UiLayout::Shared().NodeOf(views[0]->healthFrame.Get());
    ASSERT_TRUE(bar);
    const int barY = static_cast<int>(bar->rect.y + bar->rect.h / 2);
    auto along = [&](float at) { return static_cast<int>(bar->rect.x + bar->rect.w * at); };
    const Rgb theirs = shot.Mean(along(0.08f), barY - 3, along(0.15f), barY + 3);
    const Rgb mine = shot.Mean(along(0.85f), barY - 3, along(0.92f), barY + 3);
    // The rim is a translucent dark edge: it darkens whatever part of the moving stage is behind
    // it, so it is judged against the stage just above the bar rather than against a fixed level.
    const int barTop = static_cast<int>(bar->rect.y);
    const Rgb rim = shot.Mean(along(0.3f), barTop + 1, along(0.35f), barTop + 2);
    const Rgb above = shot.Mean(along(0.3f), barTop - 6, along(0.35f), barTop - 3);
    EXPECT_TRUE(theirs.r > 0.7f && theirs.g < 0.4f) << "the opponent's side is red";
    EXPECT_TRUE(mine.g > 0.7f && mine.r < 0.4f) << "the player's side is green";
    EXPECT_LT(rim.r + rim.g + rim.b, 0.5f * (above.r + above.g + above.b) + 0.06f)
        << "the frame's dark rim: " << rim.r + rim.g + rim.b << " against the stage's "
        << above.r + above.g + above.b;
    const eng::Animator* a = me->gameObject().GetComponent<eng::Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->currentStateName().rfind("miss", 0), 0u) << "the player shows a miss pose, not "
                                                          << a->currentStateName();
}

TEST_F(HighwayWindow, AWideWindowFillsItsBarsWithTheStageNotBlack) {
    SDL_SetWindowSize(window, 1200, 700);
    for (int i = 0; i < 120 && eng::Screen::height() != 700; ++i) Frame();
    ASSERT_EQ(eng::Screen::height(), 700);
    EXPECT_LT(eng::Screen::width(), 400) << "the play area stays 9:16";
    for (int i = 0; i < 6; ++i) Frame();
    const screenshot::Shot shot(Shot("wide_window.png"));
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.w(), 1200);
    const int black = shot.Count(0, 0, shot.w(), shot.h(), [](Rgb c) { return c.r + c.g + c.b < 0.1f; });
    EXPECT_LE(black, shot.w() * shot.h() / 4) << "at most a quarter of the window is black";
    // The bars show the stage's colours, dimmed: brighter than black, darker than the stage.
    const Rgb bar = shot.Mean(20, 100, 380, 600), stage = shot.Mean(420, 100, 780, 600);
    EXPECT_GT(bar.r + bar.g + bar.b, 0.3f);
    EXPECT_LT(bar.r + bar.g + bar.b, stage.r + stage.g + stage.b);
}

}  // namespace
