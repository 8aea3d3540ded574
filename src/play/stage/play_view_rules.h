#pragma once
// What the play screen's HUD shows apart from its widgets: the judgement popping up by the lanes
// (a miss as a word of its own, until a later judgement takes its place) and the message of a
// song that cannot be played. No engine objects: the view hands it what the score effect shows.
#include <cstddef>
#include <string>
#include <string_view>

#include "play/rules/judge.h"

struct PopupColour {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const PopupColour&) const = default;
};

// The judgement the score effect shows this frame.
struct ShownJudgement {
    HitState state = HitState::BAD;
    float alpha = 1;          // the effect's fade
    std::string_view combo;   // "" or " x" and the combo
    bool scaled = false;      // the effect's word has a scale to follow
    float scaleX = 1, scaleY = 1;
};

// What the popup shows: its word and colour, the combo (a miss has none), and its scale.
struct JudgementPopup {
    bool shown = false;
    std::string_view word;
    PopupColour wordColour;
    std::string_view combo;
    bool comboColoured = false;  // a miss leaves the combo's colour as it is
    PopupColour comboColour;
    bool scaled = false;          // false: the scale stays as it is
    float scaleX = 1, scaleY = 1;
};

class JudgementPopupRules {
public:
    // A miss pops in, holds, then fades.
    static constexpr float kMissPop = 0.1f, kMissHold = 0.6f, kMissFade = 0.4f;
    static constexpr float kMissGrowth = 1.35f;  // its scale when it pops in

    void Miss() { missAge_ = 0.0f; }
    // A judged hit takes the place of a miss on show.
    void JudgedHit() { missAge_ = -1.0f; }
    bool showingMiss() const { return missAge_ >= 0.0f; }

    // One frame `dt` seconds on; `shown` is the score effect's word, null when it shows none.
    JudgementPopup Step(float dt, const ShownJudgement* shown);

    static PopupColour WordColour(HitState state);

private:
    float missAge_ = -1.0f;  // seconds the last miss has been shown; below 0: none shown
};

// Lines of at most `width` bytes: broken at spaces, and inside a long path after a slash.
std::string WrapWords(std::string_view text, std::size_t width);
// The panel's text for a song that cannot be played.
std::string SongFailureMessage(std::string_view failure);
