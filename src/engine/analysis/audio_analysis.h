#pragma once
// Analysis of a player's own audio file: decoded with libsndfile (any format it reads, MP3
// through mpg123), mixed to mono, and run through aubio's onset detection and tempo tracking
// in one pass that holds a chunk of the file at a time, so memory does not grow with its
// length. The file is outside input: anything wrong with it gives an error that names the
// file and what is wrong, never a crash.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analysis/rhythm_analysis.h"
#include "engine/audio/audio_clip.h"
#include "engine/time/routine.h"

namespace eng {

// Longest clip analysed.
inline constexpr double kMaxAnalysisSeconds = 20 * 60;

struct AudioAnalysisResult {
    bool ok = false;
    std::string error;  // set when not ok
    AudioClipPtr clip;  // the audio at the asked rate, for playing: streamed from the file
    std::shared_ptr<const RhythmAnalysis> rhythm;
};

// Onsets and beats of mono PCM. `progress`, when given, goes from 0 to 1 as it runs.
RhythmAnalysis AnalyzeMono(const std::vector<float>& mono, int sampleRate,
                           std::atomic<float>* progress = nullptr);

// Reads and analyses the whole file now. The clip plays from the file, resampled to
// targetSampleRate (0: the mixer's rate), so the file must stay in place while it plays.
AudioAnalysisResult AnalyzeAudioFile(const std::filesystem::path& path, int targetSampleRate = 0,
                                     std::atomic<float>* progress = nullptr);

// The same on a worker thread. progress() can be polled every frame; the result is handed over
// on the main thread (through the main-thread queue), when isDone() turns true and the
// callback, if any, runs once.
class AudioAnalysisOperation final : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : progress_->load(); }
    const AudioAnalysisResult& result() const { return result_; }

private:
    friend std::shared_ptr<AudioAnalysisOperation> AnalyzeAudioFileAsync(
        std::filesystem::path, std::function<void(const AudioAnalysisResult&)>, int);
    bool done_ = false;
    std::shared_ptr<std::atomic<float>> progress_ = std::make_shared<std::atomic<float>>(0.0f);
    AudioAnalysisResult result_;
};

std::shared_ptr<AudioAnalysisOperation> AnalyzeAudioFileAsync(
    std::filesystem::path path, std::function<void(const AudioAnalysisResult&)> onDone = {},
    int targetSampleRate = 0);

namespace detail {
// Analyses started before this call deliver nothing (engine teardown).
void InvalidatePendingAnalyses();
}  // namespace detail

}  // namespace eng
