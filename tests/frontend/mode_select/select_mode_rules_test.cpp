/*
 * Checks the difficulty picker's ring of three: next goes easy, normal, hard and back to easy, and
 * previous goes the other way. A change also calls requestInterstitial when one is installed,
 * which the tests count with a plain lambda.
 */
#include <gtest/gtest.h>

#include "frontend/mode_select/select_mode_rules.h"

namespace {

TEST(DifficultyPickerTest, ChangesGoRoundTheRingAndEachAsksForOneAdvert) {
    struct Case {
        DifficultMode from;
        bool next;
        DifficultMode to;
    };
    const Case cases[] = {
        {DifficultMode::easy, true, DifficultMode::normal},
        {DifficultMode::normal, true, DifficultMode::hard},
        {DifficultMode::hard, true, DifficultMode::easy},
        {DifficultMode::easy, false, DifficultMode::hard},
        {DifficultMode::normal, false, DifficultMode::easy},
        {DifficultMode::hard, false, DifficultMode::normal},
    };
    for (const Case& c : cases) {
        DifficultyPicker p(c.from);
        int asked = 0;
        p.requestInterstitial = [&] { ++asked; };
        c.next ? p.NextMode() : p.PreviousMode();
        EXPECT_EQ(p.currentDifficultMode(), c.to);
        EXPECT_EQ(asked, 1);
        // Just the indicator whose index equals the new difficulty may show; after easy to normal,
        // Shows(1) is true and 0 and 2 are false.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Shows(i), i == static_cast<int>(c.to));
    }
}

TEST(DifficultyPickerTest, AFullTurnComesBackWithThreeRequests) {
    DifficultyPicker p(DifficultMode::normal);
    int asked = 0;
    p.requestInterstitial = [&] { ++asked; };
    for (int i = 0; i < 3; ++i) p.PreviousMode();
    EXPECT_EQ(p.currentDifficultMode(), DifficultMode::normal);
    EXPECT_EQ(asked, 3);
}

TEST(DifficultyPickerTest, AStoredValueOutsideTheRingStartsOnNormal) {
    // 7 names no place in the ring, so the picker falls back to normal and the next step gives
    // hard.
    DifficultyPicker p(static_cast<DifficultMode>(7));
    EXPECT_EQ(p.currentDifficultMode(), DifficultMode::normal);
    p.NextMode();  // no request installed: nothing to ask
    EXPECT_EQ(p.currentDifficultMode(), DifficultMode::hard);
}

}  // namespace
