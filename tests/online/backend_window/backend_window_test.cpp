// The game against backend-dev over HTTPS in a real window (its own X server). Booted as the
// program boots, with backend.json and remote-config.json in its data folder, its title
// screen's forced-update notice covers everything in black with its words fitted to the box,
// and a click on it opens the new version's page and leaves it up; a won song's result shows
// the banner promoted for its week. Screenshots are kept and checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <functional>
#include <string>


#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/object/scene.h"
#include "engine/platform/links.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "online/backend/banner_ads.h"
#include "online/backend/frc_updt.h"
#include "online/backend/gs_rest_api.h"
#include "frontend/menu/menu_flow.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "support/audio_file.h"
#include "support/dev_backend_files.h"
#include "support/job_frames.h"
#include "support/play_fixture.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"
#include "support/current_play.h"
#include "scenes.h"

namespace {

namespace fs = std::filesystem;

class BackendWindow : public ::testing::Test {
protected:
    void SetUp() override {
        engine = play_window::StartEngine(data.path());
        GameConstants::ISCLLAPI = 1;
        BannerAds::ResetRun();
        FrcUpdt::ResetRun();
        std::string error;
        desktop = play_window::OpenWindow(&error, "Backend");
        ASSERT_TRUE(desktop) << error;
        window = desktop->renderer()->window();
        eng::SetUrlOpener([this](std::string_view url) { opened.emplace_back(url); });
    }
    void TearDown() override {
        eng::SetUrlOpener(nullptr);
        SetBackendSettings(std::nullopt);
        backend.reset();
        play_window::Close(desktop, engine);
    }

    // backend-dev serving the sample folder, and the game's settings pointing at it: in force
    // at once, or (toFiles) written where the game reads them at its start.
    void Serve(const char* folder, bool toFiles = false) {
        std::string error;
        if (toFiles) {
            backend = test_support::ServeIntoDataFolder(folder, tls, data.path(), &error);
            ASSERT_TRUE(backend) << error;
            ASSERT_TRUE(LoadBackendSettings());
            return;
        }
        BackendSettings account;
        backend = test_support::ServeSample(folder, tls, &account, &error);
        ASSERT_TRUE(backend) << error;
        SetBackendSettings(account);
    }

    void Frame() { engine->Frame(desktop->NextFrameTime()); }
    // Frames (about 60 a second) until done holds, each once the jobs started so far (web
    // requests, loading) have ended.
    bool RunUntil(const std::function<bool()>& done, int seconds = 20) {
        return test_support::StepFrames([this] { Frame(); }, done, seconds * 60);
    }
    fs::path Screenshot(const std::string& name) {
        const fs::path file = fs::path(GAME_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(file.parent_path());
        std::string error;
        EXPECT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        return file;
    }

    test_support::ScratchFolder data, tlsFolder;
    const fs::path tls = tlsFolder.path();
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
    SDL_Window* window = nullptr;
    std::unique_ptr<DevBackend> backend;
    std::vector<std::string> opened;
};

TEST_F(BackendWindow, TheTitleScreensNoticeCoversTheScreenAndItsClickOpensTheNewVersion) {
    GameConstants::ISCLLAPI = 0;  // as a fresh start has it: the remote values turn it on
    Serve("data-update", true);
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    RegisterGameScenes();
    ASSERT_TRUE(BootIntoMenus());
    ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == kHomeScene; }));
    FrcUpdt* notice = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        notice = FrcUpdt::activeNotice.Get();
        return notice && notice->Panel();
    })) << "the title screen's notice is shown";
    for (int i = 0; i < 30; ++i) Frame();

    {
        screenshot::Shot shot(Screenshot("backend_notice.png"));
        ASSERT_TRUE(shot.ok());
        const int w = shot.w(), h = shot.h();
        // Black all over but for the words in the middle, which are white.
        const screenshot::Rgb corner = shot.Mean(0, 0, w / 5, h / 5);
        EXPECT_LT(corner.r + corner.g + corner.b, 0.05f);
        const screenshot::Rgb bottom = shot.Mean(0, h * 4 / 5, w, h);
        EXPECT_LT(bottom.r + bottom.g + bottom.b, 0.05f);
        EXPECT_GT(shot.Bright(w / 10, h * 9 / 20, w * 9 / 10, h * 11 / 20, 0.8f), 0.02f);
        // The words fit their box (500 of the 540 units across): nothing bright beside it.
        EXPECT_LT(shot.Bright(0, h * 9 / 20, w * 3 / 100, h * 11 / 20, 0.5f), 0.001f);
        EXPECT_LT(shot.Bright(w * 97 / 100, h * 9 / 20, w, h * 11 / 20, 0.5f), 0.001f);
    }

    window_pointer::Click(window, window_pointer::WindowPoint(window, 100, 200), [this] { Frame(); });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/new-version");
    for (int i = 0; i < 10; ++i) Frame();
    screenshot::Shot after(Screenshot("backend_notice_after_click.png"));
    EXPECT_GT(after.Bright(after.w() / 10, after.h() * 9 / 20, after.w() * 9 / 10, after.h() * 11 / 20, 0.8f),
              0.02f);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), kHomeScene);
    const auto requests = backend->Requests();
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
}

TEST_F(BackendWindow, AWonSongsResultShowsTheBannerPromotedForItsWeek) {
    Serve("data");
    RegisterBannerComponents();
    GameConstants::TEST_MODE = 1;  // every note hits itself
    eng::CreateObject("GSRestAPI")->AddComponent<GSRestAPI>();
    // A three-second song of our own in place of the first story song: its chart and audio.
    const std::string songId = DefaultSongId();
    ASSERT_FALSE(songId.empty());
    std::vector<play_test::Entry> notes;
    for (int i = 0; i < 4; ++i) notes.push_back({.start = 0.8f + 0.4f * i, .noteId = i % 4});
    std::ofstream(data.path() / (songId + ".json")) << play_test::ChartText(notes, 120);
    std::string error;
    ASSERT_TRUE(StartDesktopPlay(songId, DifficultMode::normal, &error)) << error;
    std::vector<float> pcm(48000 * 3);
    fs::create_directories(data.path() / "MusicData");
    ASSERT_TRUE(test_support::WriteAudioFile(
        data.path() / "MusicData" / (LevelController::ins->GetCurrentSong()->GetInstFileName() + ".mp3"), pcm, 1,
        48000, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));

    auto ui = [] {
        GameController* gc = play_test::CurrentPlay();
        return gc ? gc->gameUI.Get() : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return ui() && ui()->resultScreenShown; }, 40)) << "the song ends";
    BannerAds* slot = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        slot = eng::FindFirstObjectByType<BannerAds>();
        return slot && slot->image.Get() && slot->image.Get()->sprite;
    })) << "the banner's picture arrives";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(slot->id, "result-Nova Reyes");
    EXPECT_EQ(slot->text.Get()->text, "A new week is on stage");

    screenshot::Shot shot(Screenshot("backend_result_banner.png"));
    ASSERT_TRUE(shot.ok());
    // The banner's teal and green under the card.
    const int w = shot.w(), h = shot.h();
    const int green = shot.Count(w / 10, h * 86 / 100, w * 9 / 10, h * 98 / 100, [](screenshot::Rgb c) {
        return c.g > c.r + 0.15f && c.g > 0.3f;
    });
    EXPECT_GT(green, 4000);
    window_pointer::Click(window, window_pointer::WindowPoint(window, 270, 880), [this] { Frame(); });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/new-week");
}

}  // namespace
