#pragma once
// Week packs: the stages of the songs that name a week pack (`weekId`) leave the built-in
// content for "packs/<weekId>/", with the pictures only they use, and each pack gets the
// manifest "pack.json" (every file with its size and FNV-1a hash) that the game checks.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace contentgen {

// `songs` is the recipes' song list; an error text, or empty.
std::string BuildPacks(const std::filesystem::path& outDir, const nlohmann::json& songs);

}  // namespace contentgen
