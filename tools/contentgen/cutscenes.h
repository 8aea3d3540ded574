#pragma once
// Cut-scene content: for each song that cutscenes.json (in the art folder's "cutscenes") lists,
// its stage template "maps/" + id gains the cut-scene objects and their lists: an intro where
// the two singers walk in under spotlights (animator clips that move them), the dialogue boxes
// with the singers' portraits and voice blips, and the dialogue texts beside the stage. Runs
// after the art, whose stage, singer and map templates it builds on.
#include <string>

namespace contentgen {

// An error text, or empty.
std::string BuildCutScenes(const std::string& artDir, const std::string& outDir);

}  // namespace contentgen
