// The story browser against backend-dev over HTTPS in a real window (its own X server), the
// game booted as the program boots with backend.json and remote-config.json in its data
// folder: past the last song week the arrows reach the week the backend promotes, with its
// picture and caption, and a click on it opens its page. Screenshots are kept and checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/level_controller.h"
#include "core/play_counter.h"
#include "dev_backend.h"
#include "dev_cert.h"
#include "engine/platform/links.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/home/home_rules.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/mode_select/week_select.h"
#include "online/backend/backend_settings.h"
#include "online/backend/banner_ads.h"
#include "online/backend/frc_updt.h"
#include "support/dev_backend_files.h"
#include "support/menu_window.h"
#include "support/screenshot.h"

namespace {

namespace fs = std::filesystem;

class StoryBannerWindow : public menu_window::MenuWindowTest {
protected:
    void SetUp() override {
        BannerAds::ResetRun();
        FrcUpdt::ResetRun();
        eng::SetUrlOpener([this](std::string_view url) { opened.emplace_back(url); });
    }
    void TearDown() override {
        eng::SetUrlOpener(nullptr);
        SetBackendSettings(std::nullopt);
        backend.reset();
        MenuWindowTest::TearDown();
    }
    WeekSelect* Panel() { return eng::FindFirstObjectByType<WeekSelect>(true); }

    test_support::ScratchFolder tls;
    std::unique_ptr<DevBackend> backend;
    std::vector<std::string> opened;
};

TEST_F(StoryBannerWindow, PastTheLastSongWeekTheArrowsReachTheWeekTheBackendPromotes) {
    std::string error;
    backend = test_support::ServeIntoDataFolder("data", tls.path(), data.path(), &error);
    ASSERT_TRUE(backend) << error;
    StartGame([] {
        PlayCounter::SetPlayGameCount(1);  // past the first start: Start leads to the mode select
        ASSERT_TRUE(LoadBackendSettings());
    });
    ASSERT_TRUE(BootIntoMenus());
    ASSERT_TRUE(RunUntil([this] { return InScene(kHomeScene); }, 600));
    Frames(40);
    Click("Start");
    ASSERT_TRUE(RunUntil([this] { return InScene(HomeRules::kModeSelectScene); }, 300));
    Frames(40);
    Click("Story");
    Frames(3);
    WeekSelect* panel = Panel();
    ASSERT_TRUE(panel && panel->isOpen());
    ASSERT_TRUE(RunUntil([] { return !BannerAds::listWeekBanner.empty(); }, 600)) << "the banner list";
    const int lastSongWeek = LevelController::ins->GetMaxWeekLocal();
    for (int i = 0; i < 30 && LevelController::ins->currentWeek <= lastSongWeek; ++i) Key(SDLK_RIGHT);
    ASSERT_EQ(LevelController::ins->currentWeek, lastSongWeek + 1);
    EXPECT_EQ(panel->currentWeek->text, "STARLIGHT PIER");
    BannerAds* slot = panel->bannerView ? panel->bannerView->GetComponent<BannerAds>() : nullptr;
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(RunUntil([&] { return slot->image && slot->image->sprite; }, 600)) << "its picture";
    Frames(10);
    EXPECT_EQ(slot->text->text, "Starlight Pier: three songs by the sea");

    screenshot::Shot shot(Shoot("story-banner-week"));
    ASSERT_TRUE(shot.ok());
    // The promoted week's picture: a violet to rose sky.
    const int rose = shot.Count(0, 0, shot.w(), shot.h(), [](screenshot::Rgb c) {
        return c.r > 0.35f && c.b > 0.3f && c.g < 0.35f && c.r > c.g + 0.2f;
    });
    EXPECT_GT(rose, 5000);
    Click("Banner");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/starlight-pier");
}

}  // namespace
