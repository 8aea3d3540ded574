#pragma once
// What the result screen of a won song shows and does: its four lines from the play's figures,
// the house banner slot named after the week, and its buttons' ways on. No engine objects.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The rank in percent: 200 − accuracy − perfect percent, truncated toward zero, within 1..99.
int TopPercent(float accuracy, float perfectPercent);

// Text from outside (song and singer names from the backend) inside a rich text: shown exactly
// as written, never read as a tag. A word joiner after each '<' breaks every tag; it has no
// width and the font draws nothing for it.
std::string EscapeRichText(std::string_view text);

// How many of a chart's three star scores (lowest first) a score reaches.
int StarsEarned(int score, const std::array<int, 3>& starScores);

struct ResultFacts {
    std::string singer, songName;
    int score = 0, highScore = 0, misses = 0;
    float accuracy = 0.0f;
    int top = 99;
    int stars = 0;
};
// The four lines of the result, with their colour tags.
std::string ResultText(const ResultFacts& facts);

// The play as it ended, and what is stored.
struct ResultInputs {
    std::string singer, songName;
    std::string weekSinger;  // the singer of the week's first song; empty without one
    int score = 0;
    int storedHighScore = 0;  // under the key the play's score is stored under
    int misses = 0;
    float accuracy = 0.0f, perfectPercent = 0.0f;
    std::array<int, 3> starScores{};  // the chart's
};
ResultFacts FactsOf(const ResultInputs& in);

struct ResultOps {
    // The play's figures; nothing while there is no play or song.
    std::function<std::optional<ResultInputs>()> inputs;
    std::function<void()> previous, replay, home, next;
};

class ResultRules {
public:
    explicit ResultRules(ResultOps ops) : ops_(std::move(ops)) {}

    // Each time the screen opens; true the first time in a play, when it reads the play.
    bool Open();
    // Reads the play's figures again.
    void Refresh();
    const std::string& text() const { return text_; }
    // As the screen opens its score counts up from 0, eased, and the stars light as it passes
    // their scores: the text and the stars lit this long after it opened; from kCountUpSeconds
    // on, the final ones.
    static constexpr float kCountUpSeconds = 1.2f;
    std::string TextAt(float seconds) const;
    int StarsAt(float seconds) const;
    int stars() const { return facts_.stars; }
    const std::string& bannerId() const { return bannerId_; }

    void PressPrevious() { ops_.previous(); }
    void PressReplay() { ops_.replay(); }
    void PressHome() { ops_.home(); }
    void PressNext() { ops_.next(); }

private:
    ResultOps ops_;
    int ScoreAt(float seconds) const;
    bool opened_ = false;
    ResultFacts facts_;
    std::array<int, 3> starScores_{};
    std::string text_, bannerId_;
};
