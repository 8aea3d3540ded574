/*
 * Drives HealthRules through start, reset, gains and losses, and compares the health, icons and
 * fill that result. The fixture counts the death and redraw callbacks, so a test can tell how
 * often they fired. Several tests write health directly to reach an edge without playing up to it.
 */
#include "play/rules/health.h"

#include <gtest/gtest.h>

#include "core/game_constants.h"

namespace {

struct HealthTest : testing::Test {
    HealthRules bar;
    int deaths = 0;
    int redraws = 0;
    void SetUp() override {
        GameConstants::ResetToDefaults();
        bar.onDie = [this] { ++deaths; };
        bar.onUpdateBar = [this] { ++redraws; };
    }
    // The constants are shared by the whole program, so values tuned in one test would leak into
    // the next.
    void TearDown() override { GameConstants::ResetToDefaults(); }
};

TEST_F(HealthTest, DefaultStartIsHalfOfThirty) {
    bar.Start(1.0f);
    bar.Reset(1.0f);
    EXPECT_EQ(bar.maxHealth, 30);
    EXPECT_EQ(bar.health, 15);
    EXPECT_EQ(bar.GetIcons(), (HealthIcons{false, false}));
    EXPECT_FLOAT_EQ(bar.GetFillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar.GetSliderValue(), 0.5f);
    EXPECT_EQ(redraws, 1);
}

TEST_F(HealthTest, IconsFollowQuartersOfTheMaximum) {
    struct Case { int health; bool myDie, opDie; };
    // Quarters of 30 are 7.5 and 22.5, but health is whole: myDie holds from 7 down, opDie from 22
    // up, and 8 to 21 shows neither.
    const Case cases[] = {
        {30, false, true}, {23, false, true}, {22, false, true}, {21, false, false},
        {15, false, false}, {8, false, false}, {7, true, false}, {0, true, false},
    };
    bar.Reset(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        bar.health = c.health;
        EXPECT_EQ(bar.GetIcons(), (HealthIcons{c.myDie, c.opDie}));
    }
}

TEST_F(HealthTest, ChangesStayWithinZeroAndTheMaximum) {
    struct Case { int start; bool increase; int n; int expected; int deaths; };
    // By default a gain of n adds n and a loss of n takes 2n: 15 - 2 = 13 and 6 - 6 = 0. From 1
    // the loss stops at 0 and still reports a death; 29 + 3 stops at 30.
    const Case cases[] = {
        {15, true, 1, 16, 0},  {29, true, 3, 30, 0}, {15, false, 1, 13, 0},
        {1, false, 1, 0, 1},   {6, false, 3, 0, 1},  {2, false, 1, 0, 1},
        {3, false, 1, 1, 0},   {0, true, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.increase ? " + " : " - ") << c.n);
        bar.Reset(1.0f);
        bar.health = c.start;
        deaths = 0;
        if (c.increase)
            bar.Increase(c.n);
        else
            bar.Decrease(c.n);
        EXPECT_EQ(bar.health, c.expected);
        EXPECT_EQ(deaths, c.deaths);
    }
}

TEST_F(HealthTest, DieRepeatsAtZeroButTheLoseStartsOncePerLife) {
    bar.Reset(1.0f);
    bar.health = 1;
    bar.Decrease(1);
    EXPECT_EQ(bar.health, 0);
    // The fill shows the health lost: 1 at zero, 0 when full.
    EXPECT_FLOAT_EQ(bar.GetFillAmount(), 1.0f);
    EXPECT_TRUE(bar.TakeLoseStart());
    // A loss at zero calls onDie again, so onDie alone cannot mark the start of a lose;
    // TakeLoseStart gives true once, until a new life.
    bar.Decrease(1);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(bar.health, 0);
    EXPECT_FALSE(bar.TakeLoseStart());

    bar.RefillFull();
    EXPECT_EQ(bar.health, 30);
    EXPECT_FLOAT_EQ(bar.GetFillAmount(), 0.0f);
    bar.health = 1;
    bar.Decrease(1);
    EXPECT_TRUE(bar.TakeLoseStart());
}

TEST_F(HealthTest, BoostedMaximumIsKnownBeforeTheFirstReset) {
    // The bar's start may come after the stage's Reset; the maximum is the same either way.
    HealthRules resetFirst;
    resetFirst.Reset(2.0f);
    resetFirst.Start(2.0f);
    EXPECT_EQ(resetFirst.maxHealth, 60);
    EXPECT_EQ(resetFirst.health, 30);

    bar.Start(2.0f);
    bar.Reset(2.0f);
    EXPECT_EQ(bar.maxHealth, 60);
    EXPECT_EQ(bar.health, 30);
    bar.Increase(100);
    EXPECT_EQ(bar.health, 60);

    // Set once: a later boost state does not move it.
    bar.Start(1.0f);
    bar.Reset(1.0f);
    EXPECT_EQ(bar.maxHealth, 60);
}

TEST_F(HealthTest, TunedConstantsScaleGainsAndLosses) {
    GameConstants::MAXHEL = 40;
    GameConstants::HINSAM = 3;
    GameConstants::HDCSAM = 5;
    bar.Reset(1.5f);  // whole part of the rate
    // A rate of 1.5 counts as 1, so the maximum stays 40. Then 20 + 2 x 3 = 26 and 26 - 2 x 5 =
    // 16.
    EXPECT_EQ(bar.maxHealth, 40);
    EXPECT_EQ(bar.health, 20);
    bar.Increase(2);
    EXPECT_EQ(bar.health, 26);
    bar.Decrease(2);
    EXPECT_EQ(bar.health, 16);
}

}  // namespace
