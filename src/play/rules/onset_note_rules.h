#pragma once
// Notes from the onsets of a player's own audio: which onsets are due in a frame, and each
// one's lane, side and visibility. Plain rules with no scene objects; GameController runs them
// each frame of a custom song and spawns what they give.
#include <vector>

#include "engine/analysis/rhythm_analysis.h"

// One onset note to spawn, in the order the onsets come.
struct OnsetNote {
    float startTime = 0.0f;  // song-clock time the note is placed for (see OnsetNoteRules)
    int direction = 0;       // lane = direction modulo 4; also the singing animation
    bool isPlayerNote = true;
    bool isShown = true;
    int index = 0;           // position within this frame's onsets: only 0 computes a height
};

struct OnsetSides {
    bool isSwapCharacter = false;  // the player's character swap
    bool isDataSwap = false;       // the song's data swap
    bool showOpponentNotes = true; // the setting, and not hidden by the tutorial
};

class OnsetNoteRules {
public:
    // Chart time up to which onsets have been taken; only ever moves forward, so a step back
    // of the song position spawns nothing twice.
    float lastOnsetTime = 0.0f;
    float minOnsetStrength = 0.0f;
    float maxOnsetStrength = 0.0f;

    // The onsets that chartTime has reached since the last call, as notes. An onset heard at
    // clip time t is placed for the song-clock time t - lead, since play shows a note at the
    // judge line `lead` after its time: so it crosses the line as it is heard. Beats heard by
    // then decide the singing turn (CTSBTCHPL beats each). lastPlayerNoteEnd is the play's,
    // shared with chart notes.
    void Generate(const eng::RhythmAnalysis& data, float chartTime, float lead,
                  const OnsetSides& sides, float& lastPlayerNoteEnd, std::vector<OnsetNote>& out);

    // The direction of an onset of strength s in a turn, widening the strength range first.
    int Direction(float strength, int turn);

private:
    std::vector<eng::Onset> onsetBuffer_;
};
