/*
 * Works out what the result screen shows, without touching the screen. Open reads the play's
 * figures once through Refresh, which keeps the facts, the final text, the star scores and the
 * banner id; TextAt and StarsAt then derive each moment of the count-up from those stored values.
 */
#include "play/hud/result_rules.h"

#include <algorithm>
#include <cmath>

#include "core/string_utils.h"

int TopPercent(float accuracy, float perfectPercent) {
    // For example accuracy 95.5 and perfect percent 80 leave 24.5, so 24; a flawless 100 and 100
    // leave 0, raised to 1.
    const double top = std::trunc(200.0 - static_cast<double>(accuracy) - perfectPercent);
    return static_cast<int>(std::clamp(top, 1.0, 99.0));
}

std::string EscapeRichText(std::string_view text) {
    static constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";  // U+2060
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // So "<b>" goes out as '<', the joiner, then "b>", which no longer spells a tag.
        if (c == '<') out += kWordJoiner;
    }
    return out;
}

std::string ResultText(const ResultFacts& f) {
    return EscapeRichText(f.singer) + " - " + EscapeRichText(f.songName) + "\nScore:" +
           StringUtils::getNumberDot(f.score) + " - <color=#FBEF73>High score: " +
           StringUtils::getNumberDot(f.highScore) + "</color>\n<color=#FF5F5F>Misses:" +
           StringUtils::ToText(f.misses) + "</color> - Accuracy:" + StringUtils::ToText(f.accuracy) +
           "%\n<color=#4BCEFF>Top " + StringUtils::ToText(f.top) + "% player</color>";
}

int StarsEarned(int score, const std::array<int, 3>& starScores) {
    int stars = 0;
    // A star score of 0 counts as unset and gives no star: 2500 against {1000, 2000, 0} earns 2.
    for (int s : starScores) stars += score >= s && s > 0 ? 1 : 0;
    return stars;
}

ResultFacts FactsOf(const ResultInputs& in) {
    return {.singer = in.singer,
            .songName = in.songName,
            .score = in.score,
            .highScore = std::max(in.score, in.storedHighScore),
            .misses = in.misses,
            .accuracy = in.accuracy,
            .top = TopPercent(in.accuracy, in.perfectPercent),
            .stars = StarsEarned(in.score, in.starScores)};
}

bool ResultRules::Open() {
    if (opened_) return false;
    opened_ = true;
    Refresh();
    return true;
}

void ResultRules::Refresh() {
    const std::optional<ResultInputs> in = ops_.inputs();
    // Without a play the earlier facts and text stay; before any successful read the text is
    // empty, which callers test for.
    if (!in) return;
    facts_ = FactsOf(*in);
    starScores_ = in->starScores;
    text_ = ResultText(facts_);
    bannerId_ = "result-" + (in->weekSinger.empty() ? in->singer : in->weekSinger);
}

int ResultRules::ScoreAt(float seconds) const {
    // Written as a negated "less than" so that a NaN time also gives the final score.
    if (!(seconds < kCountUpSeconds)) return facts_.score;
    const float t = std::max(0.0f, seconds) / kCountUpSeconds;
    // Halfway, at 0.6 s, t is 0.5 and eased is 0.75, so a score of 10000 shows 7500.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // fast, then settling
    return static_cast<int>(static_cast<float>(facts_.score) * eased);
}

std::string ResultRules::TextAt(float seconds) const {
    if (!(seconds < kCountUpSeconds)) return text_;
    // Just the score counts up; the high score, misses, accuracy and rank show their final values
    // from the start.
    ResultFacts shown = facts_;
    shown.score = ScoreAt(seconds);
    return ResultText(shown);
}

int ResultRules::StarsAt(float seconds) const { return StarsEarned(ScoreAt(seconds), starScores_); }
