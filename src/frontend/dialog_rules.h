#pragma once
// What the dialogue box shows around the line the runner types (DialogueRunner holds the typing
// and advancing): the side of the box the speaker's text and name plate take, the name on the
// plate, the typed text broken where the whole line breaks, and the mark that a finished line
// waits for a tap, bobbing. No engine objects: the box hands it the current song's singer and
// the template's placements.
#include <functional>
#include <string>
#include <string_view>

// Where a part sits across its parent, as far as a side of the box changes it.
struct SidePlacement {
    float anchorMinX = 0, anchorMaxX = 0, pivotX = 0, x = 0;
    bool operator==(const SidePlacement&) const = default;
};

class DialogRules {
public:
    // The singer of the song on now; empty when there is none.
    using SongSinger = std::function<std::string()>;
    explicit DialogRules(SongSinger singer) : singer_(std::move(singer)) {}

    // The names on the plate: the opponent's (empty: the current song's singer) and the player's.
    std::string opName, myName = "You";

    // The box's parts are laid out for the opponent, who speaks from the left; the player speaks
    // from the right, every part mirrored across the box.
    static SidePlacement OnSide(SidePlacement opponentSide, bool player);
    // The speaker's name; the plate shows only a name that is not empty.
    std::string NameOf(bool player) const;

    // A new line begins, broken into the lines it shows as a whole.
    void BeginLine(std::string wrapped);
    // The typed part of the line, broken where the whole line breaks (the typed text is a prefix
    // of the line, and perhaps a closing tag: the breaks fall on its spaces).
    std::string Shown(std::string typed) const;

    // The mark shows while a finished line waits; `dt` seconds on, how far it is lifted.
    static constexpr float kMarkBob = 4.0f, kMarkPace = 6.0f;
    void SetWaiting(bool waiting) { waiting_ = waiting; }
    bool markShown() const { return waiting_; }
    float MarkLift(float dt);

private:
    SongSinger singer_;
    std::string line_;
    bool waiting_ = false;
    float markClock_ = 0.0f;
};
