#pragma once
// The analysis of a player's own clip, as the level controller holds it for a custom song:
// the onsets that become notes and the beats that give the tempo and the singing turns.
#include <utility>

#include "engine/analysis/rhythm_analysis.h"

class RhythmData : public eng::RhythmAnalysis {
public:
    RhythmData() = default;
    explicit RhythmData(eng::RhythmAnalysis analysis) : eng::RhythmAnalysis(std::move(analysis)) {}
};
