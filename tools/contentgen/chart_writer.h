#pragma once
// The chart and catalogue documents, written with full key names.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "composer.h"
#include "recipe.h"

namespace contentgen {

// File base names of a song's chart per difficulty: base + "-easy", base, base + "-hard".
std::string ChartFileName(const std::string& base, Difficulty difficulty);

nlohmann::ordered_json BuildChart(const Recipe& recipe, const std::vector<ChartNote>& notes,
                                  Difficulty difficulty);

// The catalogue of the recipes. With `opponents` (each week's opponent, by week), each song also
// names its two singers' icons: the player's and its week's opponent's.
nlohmann::ordered_json BuildCatalogue(const RecipeBook& book,
                                      const std::map<int, std::string>* opponents = nullptr);

}  // namespace contentgen
