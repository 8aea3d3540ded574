/*
 * Checks random picking and shuffling, then the search for a component in an object tree. A
 * scripted source stands in for the random generator, so the tests can fix the outcome and also
 * check which ranges were requested. With the shared generator the order is unknown, so just the
 * contents are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/game_utils.h"
#include "core/random_utils.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/ui/image.h"

namespace {

// Hands out scripted draws and records the ranges asked for.
struct ScriptedRandom {
    // Answers in order of request. A request beyond the script makes at() throw, so an unexpected
    // extra draw fails the test.
    std::vector<int> draws;
    std::vector<std::pair<int, int>> asked;
    // hi is exclusive, as the callers use it: a list of three asks for 0 to 3 and may get 0, 1 or
    // 2.
    int Range(int lo, int hi) {
        asked.emplace_back(lo, hi);
        return draws.at(asked.size() - 1);
    }
};

TEST(RandomUtils, RandomElementPicksTheDrawnPosition) {
    const std::vector<std::string> list = {"a", "b", "c"};
    ScriptedRandom r;
    r.draws = {2};
    EXPECT_EQ(RandomUtils::RandomElement(list, r), "c");
    EXPECT_EQ(r.asked, (std::vector<std::pair<int, int>>{{0, 3}}));

    // Has no draws, so an empty list must give an empty result without asking for a number.
    ScriptedRandom none;
    EXPECT_FALSE(RandomUtils::RandomElement(std::vector<int>{}, none).has_value());
    EXPECT_TRUE(none.asked.empty());
}

TEST(RandomUtils, ShuffleSwapsEachDrawWithTheShrinkingEnd) {
    std::vector<char> list = {'a', 'b', 'c', 'd'};
    ScriptedRandom r;
    // Each draw of 0 swaps the front with the last open position: a b c d becomes d b c a, then c
    // b d a, then b c d a. Four elements need three draws.
    r.draws = {0, 0, 0};
    RandomUtils::Shuffle(list, r);
    EXPECT_EQ(r.asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
    EXPECT_EQ(list, (std::vector<char>{'b', 'c', 'd', 'a'}));

    std::vector<char> one = {'x'};
    ScriptedRandom untouched;
    RandomUtils::Shuffle(one, untouched);
    EXPECT_EQ(one, std::vector<char>{'x'});
    EXPECT_TRUE(untouched.asked.empty()) << "a single element draws no number";
}

TEST(RandomUtils, SharedGeneratorKeepsEveryElement) {
    eng::Engine engine;
    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    RandomUtils::Shuffle(list);
    // Sorting a copy shows that no element was lost or doubled.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    auto pick = RandomUtils::RandomElement(list);
    ASSERT_TRUE(pick.has_value());
    EXPECT_GE(*pick, 1);
    EXPECT_LE(*pick, 8);
}

TEST(GetComponentInChildrenFirst, SelfFirstThenDescendantsInactiveIncluded) {
    eng::Engine engine;
    eng::GameObject* root = eng::CreateObject("root");
    eng::GameObject* a = eng::CreateObject("a", root);
    eng::GameObject* a1 = eng::CreateObject("a1", a);
    eng::GameObject* b = eng::CreateObject("b", root);
    // a1 lies deeper than b but in the earlier branch, so a breadth-first search would return
    // laterImage instead.
    auto* deepImage = a1->AddComponent<eng::Image>();
    auto* laterImage = b->AddComponent<eng::Image>();
    a->SetActive(false);

    EXPECT_EQ(GameUtils::GetComponentInChildrenFirst<eng::Image>(root), deepImage)
        << "depth first, through an inactive branch";
    EXPECT_EQ(GameUtils::GetComponentInChildrenFirst<eng::Image>(b), laterImage);
    // Added last, yet found first, because the starting object is examined before its descendants.
    auto* own = root->AddComponent<eng::Image>();
    EXPECT_EQ(GameUtils::GetComponentInChildrenFirst<eng::Image>(root), own);
    EXPECT_EQ(GameUtils::GetComponentInChildrenFirst<eng::Animator>(root), nullptr);
    EXPECT_EQ(GameUtils::GetComponentInChildrenFirst<eng::Image>(nullptr), nullptr);
}

}  // namespace
