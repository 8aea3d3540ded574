// The play screen through SDL's software renderer: the same picture as SDL draws when given
// every picture whole (also once the stage has moved and stopped), and no rectangle larger
// than the screen handed to SDL, however long a hold is.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/settings.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/stage/stage_components.h"
#include "support/scratch_folder.h"
#include "support/test_names.h"
#include "support/current_play.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

class PlayDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        engine = std::make_unique<eng::Engine>();
        std::string error;
        // The stage and its singers from their templates, as the game loads them.
        RegisterStageComponents();
        RegisterDialogReaders();
        ASSERT_TRUE(StartDesktopPlay(DefaultSongId(), DifficultMode::normal, &error)) << error;
        engine->RunFrames(2);
        gc = play_test::CurrentPlay();
        ASSERT_NE(gc, nullptr);
        auto r = eng::SdlRenderer::Create({.width = kWidth, .height = kHeight, .offscreen = true},
                                          &error);
        ASSERT_TRUE(r) << error;
        renderer = r.get();
        eng::SetRenderer(std::move(r));
    }
    void TearDown() override {
        engine.reset();
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }

    // The screen as RGBA bytes.
    std::vector<uint8_t> Shot() {
        const auto file = scratch.path() / "shot.png";
        std::string error;
        EXPECT_TRUE(renderer->SaveScreenshot(file, &error)) << error;
        std::vector<uint8_t> out;
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            if (SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
                for (int y = 0; y < s->h; ++y) {
                    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
                    out.insert(out.end(), row, row + s->w * 4);
                }
                SDL_FreeSurface(s);
            }
            SDL_FreeSurface(loaded);
        }
        return out;
    }

    // Notes between the judge line and the top of the screen, every eighth a hold.
    void SpawnNotes(int count) {
        for (int i = 0; i < count; ++i)
            gc->SpawnNote(-1.45f + 0.03f * static_cast<float>(i), i + 1, 1.0f,
                          i % 8 == 7 ? 4.0f : GameConstants::DBSIZE, true, i % 4, 0, true);
    }

    test_support::ScratchFolder scratch;
    std::unique_ptr<eng::Engine> engine;
    GameController* gc = nullptr;
    eng::SdlRenderer* renderer = nullptr;
};

struct PlayScene {
    const char* name;
    int notes;
    int movingFrames;  // frames of play before the picture (the notes move, the stage stays)
    int stageSteps = 0;  // of those, the first frames in which the stage moves too
};

class PlayPictureTest : public PlayDrawTest, public ::testing::WithParamInterface<PlayScene> {};

TEST_P(PlayPictureTest, IsThePictureSdlDrawsGivenEveryPictureWhole) {
    const PlayScene& scene = GetParam();
    SpawnNotes(scene.notes);
    engine->Frame(1.0f / 60);
    // Each frame drawn both ways; the kept stretches and the kept screen carry across frames.
    for (int frame = 0; frame <= scene.movingFrames; ++frame) {
        if (frame > 0 && frame <= scene.stageSteps)
            if (eng::GameObject* stage = gc->background.Get())
                stage->transform().SetLocalPosition(stage->transform().localPosition() + eng::Vec3{0.25f, 0, 0});
        if (frame > 0) engine->Frame(1.0f / 60);
        renderer->directBlits = true;
        const std::vector<uint8_t> whole = Shot();
        renderer->directBlits = false;
        const std::vector<uint8_t> drawn = Shot();
        ASSERT_EQ(whole.size(), static_cast<size_t>(kWidth * kHeight * 4)) << scene.name;
        ASSERT_EQ(drawn.size(), whole.size()) << scene.name;
        int worst = 0;
        int overTwo = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            const int off = std::abs(int{whole[i]} - int{drawn[i]});
            worst = std::max(worst, off);
            overTwo += off > 2;
        }
        // Blends rounded a little differently; a note's edge over the bright stage can be off by
        // one more in a few channels.
        EXPECT_LE(worst, 3) << scene.name << ", frame " << frame;
        EXPECT_LE(overTwo, 16) << scene.name << ", frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayPictureTest,
                         ::testing::Values(PlayScene{"the screen before any note", 0, 0},
                                           PlayScene{"thirty-two notes and holds", 32, 0},
                                           PlayScene{"notes moving over the stage", 32, 4},
                                           PlayScene{"the stage moving, then at rest", 8, 6, 2}),
                         [](const auto& info) { return test_support::CaseName(info.param.name); });

TEST_F(PlayDrawTest, HoldsAHundredThousandSecondsLongReachSdlNoLargerThanTheScreen) {
    const float length = 100000.0f * gc->boxSpeed();
    for (int lane = 0; lane < 4; ++lane)
        gc->SpawnNote(-1.4f + 0.1f * static_cast<float>(lane), lane + 1, 1.0f, length, true, lane,
                      0, true);
    for (int frame = 0; frame < 30; ++frame) {
        engine->Frame(1.0f / 60);  // draws through the renderer
        EXPECT_LE(renderer->largestBlit().w, kWidth) << "frame " << frame;
        EXPECT_LE(renderer->largestBlit().h, kHeight) << "frame " << frame;
    }
    EXPECT_GT(renderer->drawList().commands().size(), 10u);
}

}  // namespace
