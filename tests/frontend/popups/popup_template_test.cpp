// The popups from their templates, headless: the rate popup's conversation on its own question
// and buttons with the store page opened through the link opener, and the exit popup's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/player_keys.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/links.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"
#include "engine/ui/binding.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widgets.h"
#include "frontend/popups/popups.h"
#include "frontend/ui_components.h"
#include "play/session/play_flow.h"

namespace {

constexpr float kDt = 0.05f;

// The game's ports with a fixed draw.
struct Drawn : RatePorts {
    // The rated flag, the store page and the scene name go through to the game's own ports, so the
    // test can check the real link and the saved key. The platform, quitting and logging are cut
    // off, and the draw is fixed.
    std::unique_ptr<RatePorts> game = GameRatePorts();
    int draw = 0;
    int Rated() override { return game->Rated(); }
    void SetRated() override { game->SetRated(); }
    void OpenStorePage() override { game->OpenStorePage(); }
    std::string ActiveSceneName() override { return game->ActiveSceneName(); }
    bool IsAndroid() override { return false; }
    void Quit() override {}
    int RandomBelow3() override { return draw; }
    void Log(std::string_view) override {}
};

// Each test gets its own engine, with the content root, component types and readers set up before
// a template is instantiated. Opened links land in a list instead of leaving the test.
class PopupTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetSettings(nullptr);
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        RegisterFrontendUiComponents();
        RegisterPopupReaders();
        eng::SetUrlOpener([this](std::string_view url) { opened.emplace_back(url); });
    }
    // The opener captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { eng::SetUrlOpener(nullptr); }
    void Run(float seconds) {
        // The small margin keeps rounding in t from adding a frame: Run(0.1f) gives two frames of
        // 0.05 s, at t = 0 and t = 0.05.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
    }
    eng::Engine engine;
    std::vector<std::string> opened;
};

std::string Label(const eng::Ref<eng::Button>& b) {
    // The found text is used without a check, so the button must have a text component at or below
    // it.
    return b->gameObject().GetComponentInChildren<eng::Text>(true)->text;
}

// The question as it reads, whatever its line breaks; it must lie within its box.
std::string Question(const RatePopup& rate) {
    const eng::Text& t = *rate.status;
    // Measured on the component with its line breaks in place; they become spaces only in the copy
    // made below.
    const eng::Vec2 needs = eng::MeasureText(t), box = t.gameObject().GetComponent<eng::RectTransform>()->Size();
    EXPECT_LE(needs.x, box.x) << t.text;
    EXPECT_LE(needs.y, box.y) << t.text;
    std::string read = t.text;
    std::replace(read.begin(), read.end(), '\n', ' ');
    return read;
}

TEST_F(PopupTemplates, TheRatePopupAsksThenOpensTheStorePageOnce) {
    eng::GameObject* root = eng::ui::InstantiateScreen(kRatePopupTemplate, nullptr);
    ASSERT_NE(root, nullptr);
    RatePopup* rate = root->GetComponentInChildren<RatePopup>(true);
    ASSERT_NE(rate, nullptr);
    // Bound before RandomShow, so that the draw is 0 and the popup is certain to be shown.
    rate->Bind(std::make_unique<Drawn>());
    rate->RandomShow();  // before its start: shown once it has started
    Run(0.1f);
    const eng::RectTransform* r = rate->gameObject().GetComponent<eng::RectTransform>();
    EXPECT_TRUE(rate->isShow());
    EXPECT_FLOAT_EQ(r->anchoredPosition.y, rate->showPos->anchoredPosition.y);
    EXPECT_EQ(Question(*rate), RatePopupRules::enjoy);
    EXPECT_EQ(Label(rate->btnYes), "Có chứ <3");
    EXPECT_EQ(Label(rate->btnNo), "Ghét vãi");

    rate->btnYes->Press();
    // No frame has run since the press, so the popup is still at its hidden place.
    EXPECT_FLOAT_EQ(r->anchoredPosition.y, rate->hidePos->anchoredPosition.y) << "through the hidden place";
    // Six frames of 0.05 s, more than the 0.2 s that the popup stays hidden between two questions.
    Run(0.3f);
    EXPECT_TRUE(rate->isShow());
    EXPECT_EQ(Question(*rate), RatePopupRules::like);
    EXPECT_EQ(Label(rate->btnYes), "Ngay và luôn");
    rate->btnYes->Press();
    EXPECT_FALSE(rate->isShow());
    // The whole list is compared, so a second opening would fail as well as a wrong link.
    EXPECT_EQ(opened, (std::vector<std::string>{GameConstants::STORE_LINK}));
    EXPECT_EQ(player_keys::kRated.Get(), 1);
}

TEST_F(PopupTemplates, TheRatePopupComesOnTheTitleScreenOnlyAfterAWin) {
    // The flag is static and outlives a test, so it is set here and not assumed.
    PlayFlow::wonSongSinceHome = false;
    EXPECT_EQ(RatePopup::AskAfterAWin(), nullptr);
    PlayFlow::wonSongSinceHome = true;
    EXPECT_NE(RatePopup::AskAfterAWin(), nullptr);
    // Asking clears the flag. As the first check shows, a cleared flag gives nullptr, so another
    // popup needs another win.
    EXPECT_FALSE(PlayFlow::wonSongSinceHome) << "asked once a win";
}

TEST_F(PopupTemplates, TheExitPopupAsksNoHidesYesQuits) {
    ExitGamePopup* popup = ExitGamePopup::Ask();
    ASSERT_NE(popup, nullptr);
    Run(0.1f);
    EXPECT_TRUE(popup->shown());
    EXPECT_TRUE(popup->gShow->activeSelf());
    // A repeated Ask returns the popup that is already there, so the pointer held by the test
    // stays the right one.
    EXPECT_EQ(ExitGamePopup::Ask(), popup) << "one popup a scene";
    popup->btnNo->Press();
    EXPECT_FALSE(popup->gShow->activeSelf());
    EXPECT_FALSE(engine.quitRequested());
    // After a no, Ask brings the same popup back, and its yes button can then be pressed.
    ExitGamePopup::Ask();
    popup->btnYes->Press();
    // Quitting is only a request noted by the engine, so the test runs on and can read it.
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
