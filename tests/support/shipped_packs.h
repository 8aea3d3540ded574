#pragma once
// The week packs the build made ("packs/<weekId>/" under the content root), mounted as the game
// mounts a loaded pack, so a test can reach every shipped stage.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/resources.h"

namespace test_support {

// The names of the mounted packs.
inline std::vector<std::string> MountShippedPacks() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(eng::ContentRoot() / "packs", ec)) {
        if (!e.is_directory()) continue;
        names.push_back(e.path().filename().string());
        eng::MountPack(names.back(), e.path());
    }
    return names;
}

}  // namespace test_support
