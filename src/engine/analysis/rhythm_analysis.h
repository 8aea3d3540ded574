#pragma once
// What the analysis of a clip found: its onsets (where sounds start, with a strength) and its
// beats (with the tempo around each), both in time order. Queries are binary searches, so a
// frame's cost does not grow with the song.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

struct Onset {
    float time = 0.0f;      // seconds into the clip
    float length = 0.0f;    // seconds to the next onset (or to the end of the clip)
    float strength = 0.0f;  // the onset detector's descriptor there; larger for louder starts
};

struct Beat {
    float time = 0.0f;  // seconds into the clip
    float bpm = 0.0f;   // the tempo around this beat
};

class RhythmAnalysis {
public:
    RhythmAnalysis() = default;
    // Sorts both lists by time.
    RhythmAnalysis(std::vector<Onset> onsets, std::vector<Beat> beats, float seconds);
    // From literal lists: onsets as (time, strength), beats as times at one tempo; onset
    // lengths run to the next onset.
    static RhythmAnalysis FromLists(const std::vector<std::pair<float, float>>& onsets,
                                    const std::vector<float>& beatTimes, float bpm,
                                    float seconds = 0.0f);

    const std::vector<Onset>& onsets() const { return onsets_; }
    const std::vector<Beat>& beats() const { return beats_; }
    float seconds() const { return seconds_; }  // length of the analysed clip

    // Appends the onsets with from < time <= to, in order. Consecutive ranges (a, b], (b, c]
    // return every onset once.
    void OnsetsIn(float from, float to, std::vector<Onset>& out) const;
    // Appends the beats with time <= t, in order.
    void BeatsUpTo(float t, std::vector<Beat>& out) const;
    size_t BeatCountUpTo(float t) const;
    // The tempo of the first beat; nothing without beats.
    std::optional<float> FirstBeatTempo() const;

private:
    std::vector<Onset> onsets_;
    std::vector<Beat> beats_;
    float seconds_ = 0.0f;
};

}  // namespace eng
