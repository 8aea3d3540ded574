#pragma once
// The frame's touches as "id:phase" texts, in the order the input layer gives them.
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace test_support {

inline std::vector<std::string> Touches() {
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
    std::vector<std::string> out;
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch t = eng::Input::GetTouch(i);
        out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)]);
    }
    return out;
}

}  // namespace test_support
