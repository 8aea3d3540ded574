#pragma once
// A custom song's notes: placed from its onsets as the chart clock reaches them, instead of
// from the stage song's chart.
#include <vector>

#include "play/rules/onset_note_rules.h"

class GameController;

class OnsetSpawner {
public:
    explicit OnsetSpawner(GameController& play) : play_(play) {}

    void GenerateOnsetNotes();

private:
    GameController& play_;
    // Read from the settings at the first onset of the play.
    bool displayOpNotes_ = true;
    OnsetNoteRules onsetRules_;  // its lastOnsetTime and strength range
    std::vector<OnsetNote> onsetNotes_;
};
