/*
 * Turns an audio file into a clip held in memory, either at once or in a background job. The
 * direct path checks the format, reads chunk by chunk through a resampler and hands the samples to
 * the clip, returning early with an error text on failure. The background path runs the same
 * decode one at a time, then posts the result to the main thread, which fills in the operation. A
 * shared epoch counter lets teardown discard results still on their way.
 */
#include "engine/audio/audio_decode.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_sniff.h"
#include "engine/store/files.h"
#include "engine/time/jobs.h"
#include "engine/time/main_thread.h"

namespace eng {

AudioDecodeResult DecodeAudioFile(const std::filesystem::path& path, int targetSampleRate) {
    // Starts out as DecodeFailed, so the early returns below need only set the text, except for a
    // missing file.
    AudioDecodeResult r;
    if (!FileExists(path)) {
        r.status = AudioDecodeStatus::Missing;
        r.error = "no such file: " + path.string();
        return r;
    }
    SF_INFO info{};
    SNDFILE* f = MayBeAudio(path) ? sf_open(path.string().c_str(), SFM_READ, &info) : nullptr;
    // The library's own text here speaks of missing files and pipes, which this is not.
    if (!f) {
        r.error = "cannot decode " + path.string() + ": " + kNotAudioText;
        return r;
    }
    // Closes the file on every return from here on. It comes after the null check because the
    // destructor does not test the handle.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{f};
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels ||
        info.samplerate < AudioClip::kMinSampleRate || info.samplerate > AudioClip::kMaxSampleRate) {
        r.error = "unsupported audio format: " + path.string();
        return r;
    }
    // A limit in frames at the file's own rate: 86,400,000 at 48000 Hz.
    const auto maxFrames = static_cast<sf_count_t>(kMaxDecodeSeconds * info.samplerate);
    if (info.frames > maxFrames) {
        r.error = "audio too long: " + path.string();
        return r;
    }
    const int target = targetSampleRate > 0 ? targetSampleRate : Audio().sampleRate();
    const int from = info.samplerate;
    // A target outside the clip's range falls back to the file's rate, which was checked above;
    // FromPcm would refuse the clip otherwise.
    const int to = target >= AudioClip::kMinSampleRate && target <= AudioClip::kMaxSampleRate
                       ? target
                       : from;
    const int ch = info.channels;
    // Read in chunks and resampled as it comes, straight into the clip's buffer: no copy of
    // the whole track at the file's rate. The header's frame count is a hint only (some mp3s
    // have none): read to the end.
    std::vector<float> pcm;
    if (info.frames > 0) {
        const double expected = static_cast<double>(info.frames) * to / from;
        // The spare room avoids a late reallocation, which would hold two big buffers at once.
        // 44100 frames going from 44100 to 48000 Hz reserve 52576 frames.
        pcm.reserve(static_cast<size_t>(expected * 1.01 + 4096) * ch);
    }
    constexpr sf_count_t kChunk = 16384;
    std::vector<float> chunk(static_cast<size_t>(kChunk) * ch);
    StreamResampler resampler(ch, from, to);
    for (;;) {
        const sf_count_t got = sf_readf_float(f, chunk.data(), kChunk);
        if (got <= 0) break;
        // Repeats the length check on frames really read, since the header may understate them.
        if (resampler.inputFrames() + got > maxFrames) {
            r.error = "audio too long: " + path.string();
            return r;
        }
        resampler.Push(chunk.data(), got, pcm);
    }
    const int64_t total = resampler.inputFrames();
    // A read gives no frames both at the end and on an error, so the two are told apart here. An
    // error part-way refuses the whole track.
    if (sf_error(f) != SF_ERR_NO_ERROR || total == 0) {
        r.error = std::string("cannot decode ") + path.string() + ": " +
                  (total == 0 ? "no audio data" : sf_strerror(f));
        return r;
    }
    resampler.Finish(pcm);
    const int rate = to;
    r.clip = AudioClip::FromPcm(path.stem().string(), std::move(pcm), info.channels, rate);
    if (!r.clip) {
        r.error = "cannot decode " + path.string();
        return r;
    }
    r.status = AudioDecodeStatus::Ok;
    return r;
}

namespace {

// Each background decode notes this value at its start and delivers only while it is unchanged.
std::atomic<uint64_t> gDecodeEpoch{0};

}  // namespace

std::shared_ptr<AudioDecodeOperation> DecodeAudioFileAsync(
    std::filesystem::path path, std::function<void(const AudioDecodeResult&)> onDone,
    int targetSampleRate) {
    auto op = std::make_shared<AudioDecodeOperation>();
    // Settled when the decode is asked for, not when the job gets its turn.
    const int target = targetSampleRate > 0 ? targetSampleRate : Audio().sampleRate();
    const uint64_t epoch = gDecodeEpoch.load();
    RunJob([op, path = std::move(path), onDone = std::move(onDone), target, epoch] {
        // One track at a time: two decoding at once hold both tracks' buffers growing together.
        static std::mutex oneAtATime;
        std::unique_lock lock(oneAtATime);
        auto result = std::make_shared<AudioDecodeResult>(DecodeAudioFile(path, target));
        lock.unlock();
        if (gDecodeEpoch.load() != epoch) return;
        PostToMainThread([op, result, onDone, epoch] {
            // Checked again because teardown may come between the posting and this call.
            if (gDecodeEpoch.load() != epoch) return;
            op->result_ = std::move(*result);
            // Set before the callback, so that code it runs already sees the operation as done.
            op->done_ = true;
            if (onDone) onDone(op->result_);
        });
    });
    return op;
}

namespace detail {
void InvalidatePendingDecodes() { gDecodeEpoch.fetch_add(1); }
}  // namespace detail

}  // namespace eng
