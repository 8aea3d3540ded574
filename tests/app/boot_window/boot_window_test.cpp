// The game in a real SDL window (under a virtual X display). The boot scene's loading screen
// shows a bar that grows frame by frame, then play opens, and no frame on the way shows a
// half-built screen (lanes or HUD without their stage, a stray loading figure); closing the
// window (an SDL quit event) ends the game. A house advert covers the window and closes on a click of its close
// button. The screenshots are checked and kept in the build folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "engine/render/screen.h"
#include "online/ads_manager.h"
#include "online/house_ad_network.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/desktop/desktop.h"
#include "engine/ui/draw_list.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontend/alpha_loading.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_loading.h"
#include "frontend/toast.h"
#include "engine/ui/canvas.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "desktop_play.h"
#include "play/session/play_scene.h"
#include "scenes.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"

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

// The game booting into play in a 540 × 960 window, with no stored settings.
class BootWindowPlay : public testing::Test {
protected:
    void SetUp() override {
        eng::SetDataFolder(data.path());
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
        desktop = eng::Desktop::Open({.title = "Lanesong", .width = 540, .height = 960}, &error);
        ASSERT_NE(desktop, nullptr) << error;
        RegisterGameScenes();
        ASSERT_TRUE(BootIntoPlay(DefaultSongId(), DifficultMode::normal, &error)) << error;
    }
    test_support::ScratchFolder data;
    eng::Engine engine{eng::EngineConfig{.headless = false}};
    std::string error;
    std::unique_ptr<eng::Desktop> desktop;
};

TEST_F(BootWindowPlay, TheLoadingBarGrowsThenPlayOpensAndQuitCloses) {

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
    auto desktop = eng::Desktop::Open({.title = "Lanesong", .width = 540, .height = 960}, &error);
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

// What one drawn frame shows, from its draw list.
struct FrameParts {
    bool lanes = false;    // a note theme's picture: receptors, notes
    bool stage = false;    // the song's stage
    bool hud = false;      // the play HUD's score line
    std::string percent;   // a bare loading percentage ("100%") on screen
};

FrameParts PartsOf(const eng::DrawList& list) {
    FrameParts f;
    for (const eng::DrawCommand& c : list.commands()) {
        if (c.sprite && c.sprite->picture.rfind("Art/notes/", 0) == 0) f.lanes = true;
        if (c.sprite && c.sprite->picture.rfind("Art/stages/", 0) == 0) f.stage = true;
        if (c.kind == eng::DrawCommand::Kind::Text && c.text) {
            const std::string& t = c.text->text;
            if (t.find("Accuracy") != std::string::npos) f.hud = true;
            if (!t.empty() && t.back() == '%' && t.find_first_not_of("0123456789%") == std::string::npos)
                f.percent = t;
        }
    }
    return f;
}

TEST_F(BootWindowPlay, NoFrameFromBootToPlayShowsAHalfBuiltScreen) {
    // Every frame until the song has played a while, each checked as it was drawn.
    int playFrames = 0;
    for (int frame = 0; frame < 3000 && playFrames < 240; ++frame) {
        engine.Frame(desktop->NextFrameTime());
        const FrameParts f = PartsOf(desktop->renderer()->drawList());
        const std::string at = "frame " + std::to_string(frame) + " in " + eng::SceneManager::ActiveSceneName();
        EXPECT_TRUE(!f.lanes || f.stage) << at << ": lanes without the stage";
        EXPECT_TRUE(!f.hud || f.stage) << at << ": the HUD without the stage";
        if (f.stage) {
            EXPECT_EQ(f.percent, "") << at << ": a loading percentage over the play";
            ++playFrames;
        }
        if (HasFailure()) {
            desktop->renderer()->SaveScreenshot(std::filesystem::path(GAME_BINARY_DIR) / "screenshots" /
                                                "boot-half-built.png");
            break;
        }
    }
    EXPECT_GE(playFrames, 240) << "play was reached and drawn";

    // Between scenes the overlay covers play with the same loading screen, faded in as one:
    // its title and bar, and its percentage in step with its bar.
    AlphaLoading* overlay = AlphaLoading::Instance();
    ASSERT_TRUE(overlay);
    overlay->StartLoading();
    for (int i = 0; i < 45; ++i) engine.Frame(desktop->NextFrameTime());
    ASSERT_TRUE(desktop->renderer()->SaveScreenshot(
        std::filesystem::path(GAME_BINARY_DIR) / "screenshots" / "loading-overlay.png", &error)) << error;
    EXPECT_NEAR(overlay->alpha(), 1.0f, 1e-3f);
    bool title = false, backdrop = false;
    for (const eng::DrawCommand& c : desktop->renderer()->drawList().commands()) {
        title |= c.sprite && c.sprite->picture.rfind("Art/loading/title", 0) == 0 && c.color.a > 0.99f;
        backdrop |= c.sprite && c.sprite->picture.rfind("Art/loading/backdrop", 0) == 0 && c.dst.w >= 540;
    }
    EXPECT_TRUE(title && backdrop);
    ASSERT_TRUE(overlay->fill && overlay->fill->gameObject().GetComponent<eng::RectTransform>());
    EXPECT_NEAR(overlay->fill->gameObject().GetComponent<eng::RectTransform>()->sizeDelta.x,
                overlay->fillMaxWidth() * overlay->percent() / 100.0f, 1.0f);
    // Dismissed, its words fade with it: no figure is left over the play.
    overlay->EndLoading();
    for (int i = 0; i < 40; ++i) engine.Frame(desktop->NextFrameTime());
    for (const eng::DrawCommand& c : desktop->renderer()->drawList().commands())
        if (c.kind == eng::DrawCommand::Kind::Text && c.text && c.text->text == "100%")
            EXPECT_LT(c.color.a, 0.05f) << "the figure stays while the screen fades";
}

// Each wait's screen in a still frame (fixed frame times, the engine's seeded draws): the
// overlay half faded in and shown with a caller's progress, the panel overlay, the boot
// screen's bar at its start, and a toast rising. The shots are checked for their parts.
TEST(BootWindow, TheLoadingScreensAndAToastDrawTheirParts) {
    eng::SetSettings(nullptr);
    GameConstants::ResetToDefaults();
    eng::Engine engine(eng::EngineConfig{.headless = false});
    std::string error;
    auto desktop = eng::Desktop::Open({.title = "Lanesong", .width = 540, .height = 960}, &error);
    ASSERT_NE(desktop, nullptr) << error;
    RegisterGameScenes();
    eng::SceneManager::RegisterScene("Still", [](eng::Scene&) {
        eng::GameObject* canvas = eng::CreateObject("Canvas");
        auto* c = canvas->AddComponent<eng::Canvas>();
        c->referenceResolution = {540, 960};
        c->matchWidthOrHeight = 0.5f;
        eng::CreateObject("Toasts", canvas)->AddComponent<eng::RectTransform>();
        canvas->children().back()->AddComponent<ToastHolder>();
    });
    ASSERT_TRUE(eng::SceneManager::LoadScene("Still"));
    const std::filesystem::path shots = std::filesystem::path(GAME_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    };
    auto shoot = [&](const char* name) {
        const auto file = shots / (std::string(name) + ".png");
        EXPECT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        return file;
    };
    frames(2);

    AlphaLoading* overlay = AlphaLoading::Instance();
    ASSERT_TRUE(overlay);
    overlay->StartLoading();
    frames(15);
    const auto fading = shoot("wait-overlay-fading");
    frames(30);
    const auto shown = shoot("wait-overlay-percent");
    overlay->ShowProgress(0.4f, "Downloading 40%");
    frames(1);
    const auto progress = shoot("wait-overlay-progress");
    {
        // Half way in, every part is dimmer than when shown: the screen fades as one.
        screenshot::Shot half(fading), full(shown), bar(progress);
        ASSERT_TRUE(half.ok() && full.ok() && bar.ok());
        const screenshot::Rgb h = half.Mean(0, 0, 540, 200), f = full.Mean(0, 0, 540, 200);
        EXPECT_LT(h.r + h.g + h.b, 0.8f * (f.r + f.g + f.b)) << "the backdrop";
        EXPECT_GT(full.Bright(60, 240, 480, 320, 0.6f), 0.05f) << "the title";
        EXPECT_LT(half.Bright(60, 240, 480, 320, 0.6f), 0.5f * full.Bright(60, 240, 480, 320, 0.6f)) << "the title";
        EXPECT_LT(half.Bright(130, 670, 410, 700), 0.5f * full.Bright(130, 670, 410, 700)) << "the figure";
        EXPECT_GT(bar.Bright(130, 670, 410, 700), 0.1f) << "the caller's words under the bar";
    }
    // 40 % of the fill's 404 units.
    EXPECT_NEAR(MeasureBar(progress).widestRun, 0.4f * 404, 3);
    overlay->EndLoading();
    frames(40);

    SceneLoading* panels = SceneLoading::Instance();
    ASSERT_TRUE(panels);
    frames(20);
    panels->StartLoading();
    frames(10);
    {
        screenshot::Shot shot(shoot("wait-panels"));
        ASSERT_TRUE(shot.ok());
        // The dark backdrop over the scene and its figure in the middle.
        const screenshot::Rgb back = shot.Mean(0, 0, 540, 300);
        EXPECT_NEAR(back.b, 0.13f * 0.92f, 0.03f);
        EXPECT_GT(back.b, back.g);
        EXPECT_GT(shot.Bright(220, 455, 320, 505), 0.05f);
    }
    panels->EndLoading();
    frames(20);

    eng::SceneManager::RegisterScene("BootStill", [](eng::Scene&) { LoadingScreen::Build("NoSuchScene"); });
    ASSERT_TRUE(eng::SceneManager::LoadScene("BootStill"));
    frames(10);
    // At progress 0 the bar is 76.86 of 720 units wide.
    EXPECT_NEAR(MeasureBar(shoot("wait-boot")).widestRun, 76.86f * 540 / 720, 3);

    ASSERT_TRUE(eng::SceneManager::LoadScene("Still"));
    frames(2);
    ToastManager::Instance()->showToast("Song unlocked", false, nullptr);
    ToastManager::Instance()->showToast("A second, longer message", false, nullptr);
    frames(60);
    {
        screenshot::Shot shot(shoot("wait-toasts"));
        ASSERT_TRUE(shot.ok());
        // A second in, the newest toast is on top, 32 units up of its 50 (OutQuad), its panel
        // sized to its words; above and beside it the screen is empty.
        EXPECT_GT(shot.Bright(100, 835, 440, 862), 0.1f);
        const screenshot::Rgb panel = shot.Mean(90, 826, 110, 870);
        EXPECT_GT(panel.b, 0.15f);
        EXPECT_EQ(shot.Bright(0, 0, 540, 800, 0.1f), 0.0f);
        EXPECT_EQ(shot.Bright(0, 830, 70, 870, 0.1f), 0.0f);
    }
}

}  // namespace
