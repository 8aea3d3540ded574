// A sprite-sheet frame drawn by the desktop renderer shows only its part of the picture, and
// an animator changes what is drawn as its state changes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/picture_cache.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "support/scratch_folder.h"

namespace {

// Colour channels of one screen pixel as 0 to 255, with alpha left out.
struct Rgb {
    int r, g, b;
};

// Builds a small scene anew for each test: a scratch content root holding a two-frame sheet, a 40
// by 40 offscreen renderer and a camera.
class SheetDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root moves to the scratch folder and the cache is emptied before anything loads, so
        // that Art/rb comes from the files written below and not from a picture an earlier test
        // left cached.
        eng::SetContentRoot(dir.path());
        eng::ClearPictureCache();
        std::filesystem::create_directories(dir / "Art");
        // The sheet: a red frame on the left, a blue one on the right.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        // Each rectangle is x, y, width, height. The two tile the 16 by 8 picture exactly, and the
        // frames in the JSON below must stay equal to them.
        const SDL_Rect left{0, 0, 8, 8}, right{8, 0, 8, 8};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir / "Art/rb.png").string().c_str()), 0);
        SDL_FreeSurface(s);
        std::ofstream(dir / "Art/rb.sheet.json") << R"({"picture": "Art/rb.png", "width": 16,
            "height": 8, "frames": {"red": [0, 0, 8, 8], "blue": [8, 0, 8, 8]}})";
        std::string error;
        auto r = eng::SdlRenderer::Create({.width = 40, .height = 40, .offscreen = true}, &error);
        ASSERT_TRUE(r) << error;
        // The plain pointer is taken before the move, because r is null afterwards and Centre
        // still needs the SdlRenderer type for its screenshot.
        renderer = r.get();
        eng::SetRenderer(std::move(r));
        // A size of 1 makes the view 2 units high, so the 2 by 2 sprite in the test fills the
        // screen at 20 pixels a unit.
        eng::CreateObject("Camera")->AddComponent<eng::Camera>()->orthographicSize = 1.0f;
    }
    void TearDown() override {
        // The cache and the content root outlive the fixture, so both are put back for the tests
        // that follow.
        eng::ClearPictureCache();
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    }
    // Saves what the renderer shows as a PNG and reads one pixel of it back.
    Rgb Centre() {
        const auto file = dir / "shot.png";
        std::string error;
        EXPECT_TRUE(renderer->SaveScreenshot(file, &error)) << error;
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        // RGBA32 means the bytes lie in memory as red, green, blue, alpha on every platform,
        // whatever layout the PNG loaded with, so p[0] to p[2] can be read directly.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        // Row 20, column 20, at 4 bytes a pixel. Rows are stepped by pitch because a surface may
        // pad them beyond 40 * 4 = 160 bytes.
        const auto* p = static_cast<const Uint8*>(s->pixels) + 20 * s->pitch + 20 * 4;
        Rgb c{p[0], p[1], p[2]};
        SDL_FreeSurface(s);
        return c;
    }

    test_support::ScratchFolder dir;
    eng::Engine engine;
    // Borrowed: SetUp hands the ownership to SetRenderer.
    eng::SdlRenderer* renderer = nullptr;
};

TEST_F(SheetDrawTest, AFrameShowsItsPartAndTheAnimatorSwapsFrames) {
    auto sheet = eng::LoadSpriteSheet("Art/rb");
    ASSERT_TRUE(sheet);
    eng::GameObject* g = eng::CreateObject("Singer");
    auto* sr = g->AddComponent<eng::SpriteRenderer>();
    sr->size = {2, 2};  // the whole screen
    sr->sprite = sheet->Frame("blue");
    // No engine frame has run yet, so this shows the sprite that was set by hand.
    Rgb c = Centre();
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.b, 255) << "the right half of the sheet, and only it";

    std::string error;
    auto controller = eng::AnimatorController::FromJson(nlohmann::json::parse(R"({"sheet": "Art/rb",
        "clips": {"still": {"frames": ["red"]}, "sing": {"frames": ["blue"], "loop": true}},
        "parameters": [{"name": "Sing", "type": "trigger"}],
        "states": [{"name": "still", "clip": "still"}, {"name": "sing", "clip": "sing"}],
        "transitions": [{"from": "still", "to": "sing", "trigger": "Sing"}]})"), "t", &error);
    ASSERT_TRUE(controller) << error;
    auto* a = g->AddComponent<eng::Animator>();
    a->SetController(controller);
    // One frame lets the animator put the red frame of its first state over the blue one set by
    // hand.
    engine.Frame(1.0f / 60);
    c = Centre();
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 0);
    // The trigger is acted on during the next frame, and a single step of 1/60 second is enough to
    // swap the picture.
    a->SetTrigger("Sing");
    engine.Frame(1.0f / 60);
    c = Centre();
    EXPECT_EQ(c.b, 255);
}

}  // namespace
