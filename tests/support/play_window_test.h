#pragma once
// A real window (software drawing, 540 × 960) with the game's settings in memory and a scratch
// data folder, for the window tests of play that start their song themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/dialog.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "play/stage/stage_components.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"

namespace play_window {

inline constexpr int kW = 540, kH = 960;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = play_window::StartEngine(data.path());
        std::string error;
        desktop = play_window::OpenWindow(&error);
        ASSERT_TRUE(desktop) << error;
        window = desktop->renderer()->window();
        std::filesystem::create_directories(shots);
        RegisterStageComponents();  // the game registers them with its scenes
        RegisterDialogReaders();
    }
    void TearDown() override {
        play_window::Close(desktop, engine);
    }
    void Frame() { engine->Frame(desktop->NextFrameTime()); }
    void RunFor(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) Frame();
    }
    std::filesystem::path Shot(const char* name) {
        const std::filesystem::path file = shots / name;
        std::string error;
        EXPECT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        return file;
    }

    test_support::ScratchFolder data;
    std::filesystem::path shots = std::filesystem::path(GAME_BINARY_DIR) / "screenshots";
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
    SDL_Window* window = nullptr;
};

}  // namespace play_window
