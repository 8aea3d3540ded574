/*
 * Works out what the judgement popup shows in a frame and breaks the failure message into short
 * lines. Step is the per-frame entry: a miss started by Miss() runs on its own clock, missAge_,
 * and covers the score effect's judgement until it times out or JudgedHit() clears it. Otherwise
 * Step passes that judgement on, coloured by WordColour. SongFailureMessage uses none of this
 * state; it puts a heading above text broken by WrapWords.
 */
#include "play/stage/play_view_rules.h"

#include <algorithm>

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Indexed by the HitState's number in Step, so the words must keep the order of the enum's values.
constexpr std::string_view kWords[] = {"PERFECT", "GOOD", "COOL", "BAD"};

}  // namespace

PopupColour JudgementPopupRules::WordColour(HitState s) {
    switch (s) {
        case HitState::PERFECT:
            return {1.0f, 0.86f, 0.3f, 1};
        case HitState::GOOD:
            return {0.45f, 0.95f, 0.5f, 1};
        case HitState::COOL:
            return {0.4f, 0.85f, 1.0f, 1};
        case HitState::BAD:
            return {0.9f, 0.5f, 0.5f, 1};
    }
    return {};
}

JudgementPopup JudgementPopupRules::Step(float dt, const ShownJudgement* shown) {
    JudgementPopup out;
    if (missAge_ >= 0.0f) {
        missAge_ += dt;
        if (missAge_ > kMissPop + kMissHold + kMissFade) {
            missAge_ = -1.0f;
        } else {
            // Pop 0.1 s, hold 0.6 s, fade 0.4 s: at age 0.9 the opacity is 1 - 0.2 / 0.4 = 0.5,
            // and at age 0.05 the scale is 1.35 - 0.35 * 0.5 = 1.175.
            const float fade = missAge_ < kMissPop + kMissHold ? 1.0f : 1.0f - (missAge_ - kMissPop - kMissHold) / kMissFade;
            const float s = missAge_ < kMissPop ? kMissGrowth + (1.0f - kMissGrowth) * (missAge_ / kMissPop) : 1.0f;
            out.shown = true;
            out.word = "MISS";
            out.wordColour = {1.0f, 0.32f, 0.36f, Clamp01(fade)};
            out.scaled = true;
            out.scaleX = out.scaleY = s;
            return out;
        }
    }
    if (!shown) return out;
    out.shown = true;
    out.word = kWords[static_cast<int>(shown->state)];
    out.wordColour = WordColour(shown->state);
    out.wordColour.a = Clamp01(shown->alpha);
    out.combo = shown->combo;
    out.comboColoured = true;
    out.comboColour = {1, 1, 1, out.wordColour.a};
    out.scaled = shown->scaled;
    out.scaleX = shown->scaleX;
    out.scaleY = shown->scaleY;
    return out;
}

std::string WrapWords(std::string_view text, std::size_t width) {
    std::string out, line;
    auto flush = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        std::string_view word = text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        while (word.size() > width) {
            // The cut falls after the last slash in the first width bytes: at width 10,
            // "Songs/abcdefgh" becomes "Songs/" and "abcdefgh". With no slash there, or just a
            // leading one, it falls at width.
            std::size_t cut = word.rfind('/', width - 1);
            cut = cut == std::string_view::npos || cut == 0 ? width : cut + 1;
            if (!line.empty()) flush();
            line = word.substr(0, cut);
            flush();
            word.remove_prefix(cut);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) flush();
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) flush();
    return out;
}

std::string SongFailureMessage(std::string_view failure) {
    return "CANNOT PLAY THIS SONG\n\n" + WrapWords(failure, 24);
}
