#pragma once
// The chooser screen's rows, one per tab: each use's scheme, its cells (models, texts,
// pictures, the event that wins a cell) and the models it unlocks without cost.
#include <string>
#include <vector>

#include "catalogue/song.h"
#include "frontend/chooser/chooser_rules.h"

struct ChooserRow {
    std::string tab;  // the tab's label
    ChooserScheme scheme;
    std::vector<ChooserCell> cells;
    std::vector<std::string> defaults;
    bool bounces = false;  // the preview is a singer, moving on the beat
};

// The player's singer, the opponent, the girlfriend, the note theme, the stage (from the
// catalogue) and the prop, in this order.
std::vector<ChooserRow> ChooserRows(const SongList& songs);

// The picture of a singer's icon.
std::string SingerIcon(const std::string& model);
