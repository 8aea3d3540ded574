/*
 * Checks the judge on its own: the distance between touch and line decides the grade, the grade
 * drives the combo and the bonus, and the tallies yield the accuracy and the perfect share. Most
 * cases set the judge's public fields and call one method, with no note involved. The miss tests
 * go through TestPlay, whose health starts at 15 and whose die callback counts into deaths.
 */
#include "play/rules/judge.h"

#include <gtest/gtest.h>

#include "play_fakes.h"

namespace {

TEST(JudgeGrade, WindowsAreInclusiveAboveAndBelowTheLine) {
    struct Case { float delta; HitState expected; };
    // The deltas 1.0, 2.0 and 4.0 still earn the better grade. Running them around two line
    // positions shows that distance counts, not height.
    const Case cases[] = {
        {0.0f, HitState::PERFECT}, {1.0f, HitState::PERFECT}, {1.5f, HitState::GOOD},
        {2.0f, HitState::GOOD},    {3.5f, HitState::COOL},    {4.0f, HitState::COOL},
        {6.0f, HitState::BAD},
    };
    for (float line : {0.0f, -2.9f})
        for (const Case& c : cases)
            for (float sign : {1.0f, -1.0f}) {
                SCOPED_TRACE(testing::Message() << "line " << line << " delta " << sign * c.delta);
                EXPECT_EQ(JudgeRules::GetTouchQuality(line + sign * c.delta, line), c.expected);
            }
}

TEST(JudgeCombo, PerfectRunsBuildTheComboAndItsSuffix) {
    JudgeRules judge;
    const float line = -2.9f;
    // Combo and suffix are those after the touch. The suffix stays empty until the combo reaches
    // 2, and a GOOD or BAD drops the combo to 0, so the next PERFECT starts again at 1.
    struct Step { float delta; HitState state; int combo; const char* suffix; };
    const Step steps[] = {
        {0.2f, HitState::PERFECT, 1, ""},   {-0.5f, HitState::PERFECT, 2, " x2"},
        {1.0f, HitState::PERFECT, 3, " x3"}, {1.5f, HitState::GOOD, 0, ""},
        {0.0f, HitState::PERFECT, 1, ""},   {0.0f, HitState::PERFECT, 2, " x2"},
        {5.0f, HitState::BAD, 0, ""},
    };
    for (const Step& s : steps) {
        JudgePopup popup = judge.PlayBoxTouchedEffectText(line + s.delta, line);
        EXPECT_EQ(popup.state, s.state);
        EXPECT_EQ(judge.combo, s.combo);
        EXPECT_EQ(popup.suffix, s.suffix);
    }
    EXPECT_EQ(judge.perfectCount, 5);
    EXPECT_EQ(JudgeRules::ComboSuffix(1234567), " x1234567");
}

TEST(JudgeCombo, BonusFollowsTheGradeAndTheCurrentCombo) {
    JudgeRules judge;
    judge.combo = 5;
    // PERFECT pays the combo plus 2, here 5 + 2; the other grades pay a fixed amount and ignore
    // the combo.
    EXPECT_EQ(judge.GetScoreTouchedBonus(HitState::PERFECT), 7);
    EXPECT_EQ(judge.GetScoreTouchedBonus(HitState::GOOD), 2);
    EXPECT_EQ(judge.GetScoreTouchedBonus(HitState::COOL), 1);
    EXPECT_EQ(judge.GetScoreTouchedBonus(HitState::BAD), 0);
    // A value outside the four grades pays nothing.
    EXPECT_EQ(judge.GetScoreTouchedBonus(static_cast<HitState>(9)), 0);
}

TEST(JudgeMiss, MissCountsAndWrongTapDoesNotBothCostHealthAndCombo) {
    // Damage costs two health a point: 15 - 2 x 3 = 9. A wrong tap costs 2 but is not a counted
    // miss. With notDie the health stays at 15, yet the combo still breaks.
    struct Case { bool wrongTap; bool notDie; int damage; int health; int missCount; };
    const Case cases[] = {
        {false, false, 1, 13, 1}, {false, false, 3, 9, 1}, {true, false, 1, 13, 0},
        {false, true, 3, 15, 1},  {true, true, 1, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrongTap " << c.wrongTap << " notDie " << c.notDie);
        TestPlay t;
        t.judge.notDie = c.notDie;
        t.judge.combo = 4;
        if (c.wrongTap)
            t.judge.MissPressButton(t.health);
        else
            t.judge.MissNote(c.damage, t.health);
        EXPECT_EQ(t.health.health, c.health);
        EXPECT_EQ(t.judge.missCount, c.missCount);
        EXPECT_EQ(t.judge.combo, 0);
    }
    EXPECT_EQ(JudgeRules::MissSoundName(3), "missnote3");
}

TEST(JudgeMiss, MissAtLowHealthRaisesDie) {
    TestPlay t;
    t.health.health = 2;
    t.judge.MissNote(1, t.health);
    EXPECT_EQ(t.health.health, 0);
    EXPECT_EQ(t.deaths, 1);
}

TEST(JudgeAccuracy, ExactHundredthsWithinZeroToHundred) {
    // Percentages are cut, not rounded, to hundredths: (3 - 1) / 3 gives 66.66. With nothing
    // judged, accuracy is 100 and the perfect share 0. Inconsistent tallies are clamped: 1 judged
    // with 2 missed gives 0, not -100.
    struct Case { int judged, missed, perfect; float accuracy, perfectShare; };
    const Case cases[] = {
        {0, 0, 0, 100.0f, 0.0f},   {0, 2, 1, 100.0f, 0.0f},  {3, 1, 2, 66.66f, 66.66f},
        {3, 0, 3, 100.0f, 100.0f}, {7, 0, 1, 100.0f, 14.28f}, {1, 2, 0, 0.0f, 0.0f},
        {2, 0, 3, 100.0f, 100.0f}, {2000000000, 1, 2000000000, 99.99f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.judged << " judged " << c.missed << " missed");
        JudgeRules judge;
        judge.judgedCount = c.judged;
        judge.missCount = c.missed;
        judge.perfectCount = c.perfect;
        EXPECT_EQ(judge.GetAccuracy(), c.accuracy);
        EXPECT_EQ(judge.GetPerfectPercent(), c.perfectShare);
    }
}

TEST(JudgeBonus, SpeedAndGameSpeedBonuses) {
    GameConstants::ResetToDefaults();
    EXPECT_EQ(JudgeRules::GetScoreBonusBySpeed(8.0f), 0);
    EXPECT_EQ(JudgeRules::GetScoreBonusBySpeed(5.0f), 0);
    EXPECT_EQ(JudgeRules::GetScoreBonusBySpeed(10.5f), 2);
    EXPECT_EQ(JudgeRules::GetScoreBonusByGameSpeed(2.0f), 10);
    // The game speed bonus goes negative below 1.0, while the note speed bonus above stops at 0.
    EXPECT_EQ(JudgeRules::GetScoreBonusByGameSpeed(1.0f), 0);
    EXPECT_EQ(JudgeRules::GetScoreBonusByGameSpeed(0.5f), -5);
}

TEST(JudgeTallies, ResetClearsEveryTally) {
    JudgeRules judge;
    judge.score = 9;
    judge.combo = 2;
    judge.perfectCount = 3;
    judge.missCount = 4;
    judge.judgedCount = 5;
    judge.ResetTallies();
    EXPECT_EQ(judge.score + judge.combo + judge.perfectCount + judge.missCount + judge.judgedCount, 0);
}

}  // namespace
