/*
 * Checks the health bar's maximum, its displayed number and icons, its tweens and its death event,
 * without drawing anything. The fixture installs in-memory settings and four named sprites, then
 * builds bars on bare objects whose icons it can inspect. Reset gives a bar its sprites and half
 * its maximum health; engine frames then run Start and advance the tweens, so several checks
 * depend on whether a frame comes before or after Reset. The numbers assume that Increase adds one
 * point per unit and Decrease takes two.
 */
#include "play/hud/health_bar.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/store/settings.h"

namespace {

std::shared_ptr<const eng::Sprite> Picture(const char* name, int w, int h) {
    auto s = std::make_shared<eng::Sprite>();
    s->picture = name;
    s->width = w;
    s->height = h;
    return s;
}

class HealthBarTest : public testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        // The aspects make a wrong height visible: at a width of 80, "me" should stand 80 high and
        // "me-die" 40, while both opponent pictures should stand 160.
        stage.myIcon = Picture("me", 100, 100);
        stage.myIconDie = Picture("me-die", 100, 50);
        stage.opIcon = Picture("op", 100, 200);
        stage.opIconDie = Picture("op-die", 50, 100);
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }

    // Call this before the bar is reset or started, since the maximum is fixed by then and later
    // changes to the flag don't reach it.
    LevelController* Levels(bool boostHealth) {
        auto* levels = eng::CreateObject("LevelController")
                           ->AddComponent<LevelController>(std::make_shared<SongData>());
        levels->isBoostHealth = boostHealth;
        return levels;
    }
    eng::Image* Icon(const char* name) {
        eng::GameObject* g = eng::CreateObject(name);
        g->AddComponent<eng::RectTransform>()->sizeDelta = {80, 10};
        return g->AddComponent<eng::Image>();
    }
    // Each call overwrites myIcon and opIcon, so with two bars in a test they refer to the newer
    // bar's icons.
    HealthBar* Bar() {
        auto* bar = eng::CreateObject("HealthBar")->AddComponent<HealthBar>();
        myIcon = Icon("MyIcon");
        opIcon = Icon("OpIcon");
        bar->myIcon = myIcon->Self<eng::Image>();
        bar->opIcon = opIcon->Self<eng::Image>();
        return bar;
    }
    float Height(eng::Image* image) {
        return image->gameObject().GetComponent<eng::RectTransform>()->Size().y;
    }

    // As a member, the engine is built before SetUp and destroyed after TearDown, so it is still
    // alive when the settings are cleared.
    eng::Engine engine;
    HealthBarIcons stage;
    eng::Image* myIcon = nullptr;
    eng::Image* opIcon = nullptr;
};

TEST_F(HealthBarTest, TheBoostedMaximumHoldsWhicheverStartsFirst) {
    Levels(true);
    // The stage resets the bar in the frame it was made, before the bar's own Start.
    HealthBar* resetFirst = Bar();
    resetFirst->Reset(stage);
    EXPECT_EQ(resetFirst->maxHealth(), 60);
    EXPECT_EQ(resetFirst->health(), 30);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(resetFirst->maxHealth(), 60);
    EXPECT_EQ(resetFirst->health(), 30);

    // Started first; the boost switched off later does not move the maximum.
    HealthBar* startFirst = Bar();
    engine.Frame(1.0f / 60);
    LevelController::ins->isBoostHealth = false;
    startFirst->Reset(stage);
    EXPECT_EQ(startFirst->maxHealth(), 60);
    EXPECT_EQ(startFirst->health(), 30);
}

// No controller is created here; the maximum with the boost switched off is seen in the next test,
// where RefillFull reaches 30.
TEST_F(HealthBarTest, WithoutBoostOrLevelControllerTheMaximumIsThirty) {
    HealthBar* bar = Bar();
    engine.Frame(1.0f / 60);
    bar->Reset(stage);
    EXPECT_EQ(bar->maxHealth(), 30);
    EXPECT_EQ(bar->health(), 15);
    EXPECT_EQ(bar->txtHealth, "15");
}

TEST_F(HealthBarTest, IconsNumberAndFillFollowHealth) {
    Levels(false);
    HealthBar* bar = Bar();
    bar->Reset(stage);
    struct Case {
        void (*change)(HealthBar&);
        int health;
        const char* my;
        const char* op;
    };
    // The cases run in order on one bar, each starting from the last one's health: 15 + 8 = 23,
    // then 23 - 16 = 7, then a refill to 30.
    const Case cases[] = {
        {[](HealthBar&) {}, 15, "me", "op"},
        {[](HealthBar& b) { b.Increase(8); }, 23, "me", "op-die"},
        {[](HealthBar& b) { b.Decrease(8); }, 7, "me-die", "op"},
        {[](HealthBar& b) { b.RefillFull(); }, 30, "me", "op-die"},
    };
    for (const Case& c : cases) {
        c.change(*bar);
        SCOPED_TRACE(c.health);
        EXPECT_EQ(bar->health(), c.health);
        EXPECT_EQ(bar->txtHealth, std::to_string(c.health));
        ASSERT_TRUE(myIcon->sprite && opIcon->sprite);
        EXPECT_EQ(myIcon->sprite->picture, c.my);
        EXPECT_EQ(opIcon->sprite->picture, c.op);
        // Each icon keeps its width and takes its picture's aspect.
        EXPECT_FLOAT_EQ(Height(myIcon), 80.0f * myIcon->sprite->height / myIcon->sprite->width);
        EXPECT_FLOAT_EQ(Height(opIcon), 80.0f * opIcon->sprite->height / opIcon->sprite->width);
    }
}

TEST_F(HealthBarTest, FillAndSliderTweenFromWhereTheyAreToTheHealthShare) {
    HealthBar* bar = Bar();
    bar->Reset(stage);  // 15 of 30
    // Lets the tweens settle at one half, so the next change has a known starting point.
    engine.RunFrames(31);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(bar->iconSliderValue, 0.5f);

    // The fill shows the share lost and the slider the share left: 15 - 6 = 9, so the fill heads
    // for 1 - 9/30.
    bar->Decrease(3);  // 9 of 30: fill 0.7
    engine.RunFrames(6);
    const float midway = bar->fillAmount;
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 0.7f);
    bar->Increase(12);  // 21 of 30: the new tween starts from midway, not from 0.7
    engine.Frame(1.0f / 60);
    EXPECT_LT(bar->fillAmount, midway + 0.01f);
    engine.RunFrames(31);
    EXPECT_NEAR(bar->fillAmount, 0.3f, 1e-6f);
    EXPECT_NEAR(bar->iconSliderValue, 0.7f, 1e-6f);
}

TEST_F(HealthBarTest, OnDieRepeatsForEveryDecreaseAtZero) {
    HealthBar* bar = Bar();
    int deaths = 0;
    auto sub = bar->onDie.Subscribe([&] { ++deaths; });
    bar->Reset(stage);
    bar->Decrease(7);  // 15 - 14 = 1
    EXPECT_EQ(deaths, 0);
    // Two points are taken from the one remaining, so this also checks that health stops at zero.
    bar->Decrease(1);
    EXPECT_EQ(bar->health(), 0);
    EXPECT_EQ(deaths, 1);
    bar->rules().Decrease(1);  // the notes reach the rules directly: the event still fires
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(bar->health(), 0);
    EXPECT_EQ(bar->txtHealth, "0");
}

}  // namespace
