#pragma once
// The note-driven camera focus and vocal muting, asked once per note when its start reaches the
// judge line. Plain rules; GameController wraps them: it finds the note's previous and next
// notes, then mutes the vocals and focuses the chosen singer as the answer says.
struct FocusNote {
    bool isTouched = false;
    bool isOpponent = false;
    float localY = 0.0f;  // local height within the note container
};

struct FocusChange {
    bool muteVocals = false;  // vocal track volume 0
    bool focus = false;       // FocusCharacter on the side below
    bool onOpponent = false;  // the opponent singer, else the player singer
};

class FocusRules {
public:
    float lastFocusTime = 0.0f;  // seconds since the scene was loaded
    bool focusOnOpponent = true;

    // now: seconds since the scene was loaded; previous and next may be null (no such note).
    FocusChange UpdateFocusOnNote(const FocusNote& note, const FocusNote* previous,
                                  const FocusNote* next, float now);
};
