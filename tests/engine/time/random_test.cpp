// The seeded random source: same seed, same numbers; ranges hold their bounds.
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

// Each entry mixes a Value, an integer Range and a float Range, so all three kinds of draw must
// repeat for equal seeds.
TEST(Random, TheSameSeedGivesTheSameNumbers) {
    eng::Random a(42), b(42), c(43);
    std::vector<float> va, vb, vc;
    for (int i = 0; i < 50; ++i) {
        va.push_back(a.Value() + static_cast<float>(a.Range(0, 1000)) + a.Range(-1.0f, 1.0f));
        vb.push_back(b.Value() + static_cast<float>(b.Range(0, 1000)) + b.Range(-1.0f, 1.0f));
        vc.push_back(c.Value() + static_cast<float>(c.Range(0, 1000)) + c.Range(-1.0f, 1.0f));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    // After 50 rounds, seeding again must go back to the start and give the first entry.
    a.Seed(42);
    EXPECT_EQ(a.Value() + static_cast<float>(a.Range(0, 1000)) + a.Range(-1.0f, 1.0f), va[0]);
}

TEST(Random, TheGlobalSourceIsReseeded) {
    eng::SetGlobalRandomSeed(7);
    // With 2^30 possible values, two equal draws are very unlikely to be chance.
    const int first = eng::GlobalRandom().Range(0, 1 << 30);
    eng::SetGlobalRandomSeed(7);
    EXPECT_EQ(eng::GlobalRandom().Range(0, 1 << 30), first);
}

// The integer range leaves out its upper end, so -2 to 3 has five values; the float range may
// return its upper end.
TEST(Random, RangesStayInBoundsAndReachEveryInteger) {
    eng::Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = r.Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // Empty and reversed ranges give the lower bound; the widest int range works.
    EXPECT_EQ(r.Range(5, 5), 5);
    // For a reversed range the result is the first argument, 5, not the smaller one.
    EXPECT_EQ(r.Range(5, 1), 5);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    // The width of this range is 2^32 - 1, which does not fit in an int.
    const int wide = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

}  // namespace
