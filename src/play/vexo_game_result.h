#pragma once
// The result screen of a won song: one rich text with the song, the score, the high score,
// the misses, the accuracy and the player's rank, the house banner slot of the week, and Enter
// for the next song on the desktop.
#include <string>
#include <string_view>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

// The rank in percent: 200 − accuracy − perfect percent, truncated toward zero, within 1..99.
int TopPercent(float accuracy, float perfectPercent);

// Text from outside (song and singer names from the backend) inside a rich text: shown exactly
// as written, never read as a tag. A word joiner after each '<' breaks every tag; it has no
// width and the font draws nothing for it.
std::string EscapeRichText(std::string_view text);

struct ResultFacts {
    std::string singer, songName;
    int score = 0, highScore = 0, misses = 0;
    float accuracy = 0.0f;
    int top = 99;
};
// The four lines of the result, with their colour tags.
std::string ResultText(const ResultFacts& facts);

class VexoGameResult : public eng::Component {
public:
    // Its buttons take nothing for this long after it opens: fingers and keys busy with the
    // last notes must not press them unseen.
    static constexpr float kInputHoldSeconds = 0.5f;

    eng::Ref<eng::Text> txtResult;
    eng::Ref<eng::GameObject> banner;  // the house banner slot; shown with the result
    std::string bannerId;              // the slot's id: "result-" + the week's singer
    eng::Ref<eng::Button> btnNext;     // Enter presses it

    void UpdateInfo();
    // Each time it shows, its buttons hold their input for a moment; the first time in a play
    // it fills the text and the banner slot and asks for the review prompt.
    void OnEnable() override;
    void Update() override;

private:
    bool shownOnce_ = false;
};
