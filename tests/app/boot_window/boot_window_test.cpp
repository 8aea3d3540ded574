// The game in a real SDL window (under a virtual X display). The boot scene's loading screen
// shows a bar that grows frame by frame, then play opens; closing the window (an SDL quit
// event) ends the game. A house advert covers the window and closes on a click of its close
// button. The screenshots are checked and kept in the build folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "engine/platform/screen.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/desktop.h"
#include "engine/render/sdl_renderer.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "play/desktop_play.h"
#include "play/play_scene.h"
#include "scenes.h"
#include "support/scratch_folder.h"

namespace {

// Pixels of the bar's fill colour in a screenshot, and the widest run of them in one row.
struct BarPixels {
    int count = 0;
    int widestRun = 0;
};

BarPixels MeasureBar(const std::filesystem::path& file) {
    BarPixels out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < s->h; ++y) {
        int run = 0;
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // The fill: (0.25, 0.85, 0.4) = (64, 217, 102).
            const bool fill = std::abs(p[0] - 64) < 20 && std::abs(p[1] - 217) < 20 &&
                              std::abs(p[2] - 102) < 20;
            out.count += fill;
            run = fill ? run + 1 : 0;
            out.widestRun = std::max(out.widestRun, run);
        }
    }
    SDL_FreeSurface(s);
    return out;
}

TEST(BootWindow, TheLoadingBarGrowsThenPlayOpensAndQuitCloses) {
    test_support::ScratchFolder data;
    eng::SetDataFolder(data.path());
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    eng::SetSettings(nullptr);
    GameConstants::ResetToDefaults();

    eng::Engine engine(eng::EngineConfig{.headless = false});
    std::string error;
    auto desktop = eng::Desktop::Open({.title = "Four Lanes", .width = 540, .height = 960}, &error);
    ASSERT_NE(desktop, nullptr) << error;
    RegisterGameScenes();
    ASSERT_TRUE(BootIntoPlay(DefaultSongId(), DifficultMode::normal, &error)) << error;

    const std::filesystem::path shots = std::filesystem::path(GAME_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    std::vector<BarPixels> bars;
    for (int frame = 0; frame < 60 && eng::SceneManager::ActiveSceneName() != kPlaySceneName;
         ++frame) {
        engine.Frame(desktop->NextFrameTime());
        if (eng::SceneManager::ActiveSceneName() != kBootScene) continue;
        const auto file = shots / ("boot-" + std::to_string(bars.size()) + ".png");
        ASSERT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        bars.push_back(MeasureBar(file));
    }
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), kPlaySceneName);
    ASSERT_GE(bars.size(), 3u);
    // At progress 0 the bar is 76.86 of 720 units wide: about 58 pixels at 540.
    EXPECT_NEAR(bars.front().widestRun, 76.86f * 540 / 720, 6);
    for (size_t i = 1; i < bars.size(); ++i) EXPECT_GE(bars[i].widestRun, bars[i - 1].widestRun);
    // The last frame before play shows progress 0.3: the fill is 244 units wide.
    EXPECT_NEAR(bars.back().widestRun, (76.86f + 0.3f * (634.32f - 76.86f)) * 540 / 720, 6);
    EXPECT_GT(bars.back().count, bars.front().count * 2);

    engine.Frame(desktop->NextFrameTime());
    ASSERT_TRUE(desktop->renderer()->SaveScreenshot(shots / "boot-then-play.png", &error)) << error;

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine.Frame(desktop->NextFrameTime());
    EXPECT_TRUE(engine.quitRequested());
}

void Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

TEST(BootWindow, AHouseAdvertCoversTheWindowAndClosesOnItsButton) {
    eng::SetSettings(nullptr);
    GameConstants::ResetToDefaults();
    GameConstants::TBTAVIDEO = 0;
    eng::Engine engine(eng::EngineConfig{.headless = false});
    std::string error;
    auto desktop = eng::Desktop::Open({.title = "Four Lanes", .width = 540, .height = 960}, &error);
    ASSERT_NE(desktop, nullptr) << error;
    auto* ads = eng::CreateObject("AdsManager")->AddComponent<AdsManager>();
    ads->firstNetwork = std::make_shared<HouseAdNetwork>(
        HouseAdSettings{.latencySeconds = 0, .thread = HouseAdSettings::Thread::Main,
                        .closeButtonAfter = 0.5f},
        std::vector<std::string>{"Week 1: First Light, Night Drive"});
    ASSERT_TRUE(engine.RunUntil([&] { return ads->isInterstitialReady(); }, 0.05f, 100));
    ads->lastRewardTime = -100;
    ads->HideBannerView();

    bool closed = false, shown = false;
    ads->ShowAdsAndLoading(true, [&](bool s) { shown = s; }, [&] { closed = true; });
    ASSERT_TRUE(shown);
    for (int i = 0; i < 45; ++i) engine.Frame(desktop->NextFrameTime());  // past the close wait
    const std::filesystem::path shots = std::filesystem::path(GAME_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(desktop->renderer()->SaveScreenshot(shots / "house-advert.png", &error)) << error;
    ASSERT_NE(HouseAdNetwork::ShownPanel(), nullptr);

    // A click away from the button does nothing; on it, the advert closes.
    Click(270, 480);
    for (int i = 0; i < 3; ++i) engine.Frame(desktop->NextFrameTime());
    EXPECT_FALSE(closed);
    Click(static_cast<int>(0.91f * 540), static_cast<int>(0.05f * 960));
    for (int i = 0; i < 3; ++i) engine.Frame(desktop->NextFrameTime());
    EXPECT_TRUE(closed);
    EXPECT_EQ(HouseAdNetwork::ShownPanel(), nullptr);
    EXPECT_FALSE(ads->showingFullScreen());
}

}  // namespace
