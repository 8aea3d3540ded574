#pragma once
// A test of the menus in a real window: one start of the game program over a data folder of
// its own (the settings in it survive the next start), frames at the window's pace, clicks on
// elements found by name, keys, and screenshots kept in build/<preset>/screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/layout.h"
#include "scenes.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/window_pointer.h"

namespace menu_window {

inline const std::filesystem::path kShots = std::filesystem::path(GAME_BINARY_DIR) / "screenshots";

class MenuWindowTest : public ::testing::Test {
protected:
    // One start of the game; `beforeScenes` runs once the settings are open, before anything
    // of the game is made (to store what a returning player has).
    void StartGame(const std::function<void()>& beforeScenes = {}) {
        GameConstants::ResetToDefaults();
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::SetDataFolder(data.path());
        eng::SetSettings(eng::SqliteSettings::Open(data / "settings.db"));
        if (beforeScenes) beforeScenes();
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{.headless = false});
        std::string error;
        desktop = play_window::OpenWindow(&error, "Lanesong");
        ASSERT_TRUE(desktop) << error;
        window = desktop->renderer()->window();
        RegisterGameScenes();
        std::filesystem::create_directories(kShots);
    }
    void TearDown() override { play_window::Close(desktop, engine); }

    void Frame() { engine->Frame(desktop->NextFrameTime()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }
    static bool InScene(const char* name) { return eng::SceneManager::ActiveSceneName() == name; }
    std::filesystem::path Shoot(const std::string& name) {
        const auto file = kShots / (name + ".png");
        std::string error;
        EXPECT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        return file;
    }
    void Click(const char* element) {
        SDL_Point p{};
        ASSERT_TRUE(window_pointer::PointIn(window, element, 0.5f, 0.5f, &p)) << element;
        window_pointer::Click(window, p, [this] { Frame(); });
    }
    // A click in the middle of this object as it is laid out on the screen.
    void ClickOn(const eng::GameObject* object) {
        for (const eng::UiNode& n : eng::UiLayout::Shared().nodes()) {
            if (n.object != object) continue;
            const SDL_Point p = window_pointer::WindowPoint(window, n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2);
            window_pointer::Click(window, p, [this] { Frame(); });
            return;
        }
        ADD_FAILURE() << "not on the screen: " << object->name();
    }
    void Key(SDL_Keycode key) { window_pointer::Key(window, key, [this] { Frame(); }); }

    test_support::ScratchFolder data;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
    SDL_Window* window = nullptr;
};

}  // namespace menu_window
