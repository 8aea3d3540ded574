#pragma once
// Small stateless helpers shared across the game.
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Animator;
}

class CommonUtils {
public:
    // False without an animator; otherwise whether one of its parameters has exactly that name.
    static bool HasAnimatorParameter(std::string_view name, const eng::Animator* animator);
    // Some element equals the text when both are lower-cased (ASCII letters only, so the
    // answer never depends on the process locale).
    static bool ContainsIgnoreCase(const std::vector<std::string>& texts, std::string_view text);
    template <class List>
    static bool ContainsIgnoreCase(const List& texts, std::string_view text) {
        for (const auto& t : texts)
            if (EqualsIgnoreCase(t, text)) return true;
        return false;
    }
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    // "1d 2h 3m 4sec" style countdown text; days, hours and minutes appear only when they
    // count, the seconds always. A negative count formats as 0.
    static std::string FormatDuration(int seconds);
    // a + b kept inside int: stored counters and scores stop at the bounds instead of wrapping.
    static int AddClamped(int a, int b);
};
