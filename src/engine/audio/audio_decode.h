#pragma once
// Decoding audio files (mp3, ogg, wav, flac through libsndfile) into clips at the mixer's rate.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/time/routine.h"

namespace eng {

enum class AudioDecodeStatus { Ok, Missing, DecodeFailed };

struct AudioDecodeResult {
    AudioDecodeStatus status = AudioDecodeStatus::DecodeFailed;
    AudioClipPtr clip;   // set when status is Ok
    std::string error;   // why not, when it is not
    bool ok() const { return status == AudioDecodeStatus::Ok; }
};

// Longest audio we decode; longer files are refused rather than filling memory.
inline constexpr double kMaxDecodeSeconds = 30 * 60;

// Decodes the whole file now, resampled to targetSampleRate (0: the mixer's current rate).
// The clip is named after the file's stem.
AudioDecodeResult DecodeAudioFile(const std::filesystem::path& path, int targetSampleRate = 0);

// A decode on a worker thread. The result is handed over on the main thread (through the
// main-thread queue): then isDone() turns true and the callback, if any, runs once.
class AudioDecodeOperation final : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return done_ ? 1.0f : 0.0f; }
    const AudioDecodeResult& result() const { return result_; }

private:
    friend std::shared_ptr<AudioDecodeOperation> DecodeAudioFileAsync(
        std::filesystem::path, std::function<void(const AudioDecodeResult&)>, int);
    bool done_ = false;
    AudioDecodeResult result_;
};

std::shared_ptr<AudioDecodeOperation> DecodeAudioFileAsync(
    std::filesystem::path path, std::function<void(const AudioDecodeResult&)> onDone = {},
    int targetSampleRate = 0);

namespace detail {
// Decodes started before this call deliver nothing (engine teardown).
void InvalidatePendingDecodes();
}  // namespace detail

}  // namespace eng
