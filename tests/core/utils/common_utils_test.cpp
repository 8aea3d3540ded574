/*
 * Checks three small helpers: writing a number of seconds as text, finding a text in a list
 * regardless of ASCII case, and asking whether an animator has a named parameter. The helpers keep
 * no state between the calls shown, and the first two need no engine. The animator check does,
 * because its component must sit on an object.
 */
#include "core/common_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"

namespace {

TEST(FormatDuration, WritesOnlyThePartsThatCount) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Days, hours and minutes are left out when zero, but the seconds are written even then. So
    // 3725 = 3600 + 2 * 60 + 5 gives three parts, and 3600 gives "1h 0sec". Negative input counts
    // as 0.
    const Case cases[] = {
        {0, "0sec"},
        {59, "59sec"},
        {60, "1m 0sec"},
        {3600, "1h 0sec"},  // no minutes part
        {3725, "1h 2m 5sec"},
        {86400, "1d 0sec"},
        {90061, "1d 1h 1m 1sec"},
        {2 * 86400 + 59, "2d 59sec"},
        {-5, "0sec"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonUtils::FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(ContainsIgnoreCase, ComparesAsciiLettersWithoutCase) {
    const std::vector<std::string> ids = {"nova-reyes_first-light", "tutorial"};
    EXPECT_TRUE(CommonUtils::ContainsIgnoreCase(ids, "Nova-Reyes_FIRST-light"));
    EXPECT_TRUE(CommonUtils::ContainsIgnoreCase(ids, "TUTORIAL"));
    // One letter too many here and one too few below: texts must match over their full length, not
    // by prefix.
    EXPECT_FALSE(CommonUtils::ContainsIgnoreCase(ids, "tutorial2"));
    EXPECT_FALSE(CommonUtils::ContainsIgnoreCase(ids, "tutoria"));
    EXPECT_FALSE(CommonUtils::ContainsIgnoreCase(std::vector<std::string>{}, "tutorial"));
    // Bytes beyond ASCII are compared as they are.
    EXPECT_FALSE(CommonUtils::ContainsIgnoreCase(std::vector<std::string>{"\xC3\xA9"}, "\xC3\x89"));
    // Any list of texts works, such as the built-in id arrays.
    constexpr std::array<std::string_view, 2> builtin = {"a-b", "c-d"};
    EXPECT_TRUE(CommonUtils::ContainsIgnoreCase(builtin, "C-D"));
}

TEST(HasAnimatorParameter, NeedsAnAnimatorWithExactlyThatName) {
    eng::Engine engine;
    auto* animator = eng::CreateObject("singer")->AddComponent<eng::Animator>();
    // The two parameters differ in type, and both are found: the name alone decides. It must match
    // in full and in case, and a null animator gives false.
    animator->AddParameter("singLeft", eng::AnimatorParameterType::Trigger);
    animator->AddParameter("speed", eng::AnimatorParameterType::Float);
    EXPECT_FALSE(CommonUtils::HasAnimatorParameter("singLeft", nullptr));
    EXPECT_TRUE(CommonUtils::HasAnimatorParameter("singLeft", animator));
    EXPECT_TRUE(CommonUtils::HasAnimatorParameter("speed", animator));
    EXPECT_FALSE(CommonUtils::HasAnimatorParameter("singleft", animator));
    EXPECT_FALSE(CommonUtils::HasAnimatorParameter("sing", animator));
}

}  // namespace
