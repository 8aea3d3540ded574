/*
 * Holds onsets and beats sorted by time, which lets the range queries use binary search. The
 * constructor sorts whatever order it is given, and building from plain lists goes through it
 * before working out onset lengths. A query time is inclusive at its upper end, so an event
 * exactly at that time is already counted.
 */
#include "engine/analysis/rhythm_analysis.h"

#include <algorithm>

namespace eng {

RhythmAnalysis::RhythmAnalysis(std::vector<Onset> onsets, std::vector<Beat> beats, float seconds)
    : onsets_(std::move(onsets)), beats_(std::move(beats)), seconds_(seconds) {
    std::stable_sort(onsets_.begin(), onsets_.end(),
                     [](const Onset& a, const Onset& b) { return a.time < b.time; });
    std::stable_sort(beats_.begin(), beats_.end(),
                     [](const Beat& a, const Beat& b) { return a.time < b.time; });
}

RhythmAnalysis RhythmAnalysis::FromLists(const std::vector<std::pair<float, float>>& onsets,
                                         const std::vector<float>& beatTimes, float bpm,
                                         float seconds) {
    std::vector<Onset> list;
    for (const auto& [time, strength] : onsets) list.push_back({time, 0.0f, strength});
    std::vector<Beat> beats;
    for (float t : beatTimes) beats.push_back({t, bpm});
    RhythmAnalysis r(std::move(list), std::move(beats), seconds);
    for (size_t i = 0; i < r.onsets_.size(); ++i) {
        // Needs the sorted order: onsets at 1.0 and 1.5 in a 4 second clip get lengths 0.5 and
        // 2.5. The max keeps an onset past the clip's end at length 0.
        const float end = i + 1 < r.onsets_.size() ? r.onsets_[i + 1].time : std::max(seconds, r.onsets_[i].time);
        r.onsets_[i].length = end - r.onsets_[i].time;
    }
    return r;
}

void RhythmAnalysis::OnsetsIn(float from, float to, std::vector<Onset>& out) const {
    if (!(to > from)) return;
    // With <= the search lands after equal times, so the range excludes from and includes to;
    // back-to-back ranges return each onset once.
    auto byTime = [](const Onset& o, float t) { return o.time <= t; };
    auto first = std::lower_bound(onsets_.begin(), onsets_.end(), from, byTime);
    auto last = std::lower_bound(first, onsets_.end(), to, byTime);
    out.insert(out.end(), first, last);
}

void RhythmAnalysis::BeatsUpTo(float t, std::vector<Beat>& out) const {
    out.insert(out.end(), beats_.begin(), beats_.begin() + static_cast<long>(BeatCountUpTo(t)));
}

// Beats at 0.5, 1.0 and 1.5 with t = 1.0 give 2, also the index of the next beat.
size_t RhythmAnalysis::BeatCountUpTo(float t) const {
    auto end = std::lower_bound(beats_.begin(), beats_.end(), t,
                                [](const Beat& b, float v) { return b.time <= v; });
    return static_cast<size_t>(end - beats_.begin());
}

std::optional<float> RhythmAnalysis::FirstBeatTempo() const {
    if (beats_.empty()) return std::nullopt;
    return beats_.front().bpm;
}

}  // namespace eng
