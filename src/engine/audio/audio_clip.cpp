/*
 * Makes immutable clips and converts sample rates by linear interpolation. Both factories check
 * their arguments before making a clip and return null on refusal; a clip in memory counts its
 * frames from the samples, a streamed one from the file's length and the two rates. ResampleLinear
 * converts a whole buffer, while StreamResampler walks the same output positions over a sliding
 * window of input. Its pieces must therefore be pushed in order, with Finish after the last.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
bool FormatOk(int channels, int sampleRate) {
    return channels >= 1 && channels <= AudioClip::kMaxChannels &&
           sampleRate >= AudioClip::kMinSampleRate && sampleRate <= AudioClip::kMaxSampleRate;
}
}  // namespace

AudioClipPtr AudioClip::FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                int sampleRate) {
    if (!FormatOk(channels, sampleRate)) return nullptr;
    // channels is at least 1 by now, so this cannot divide by zero. An empty buffer passes and
    // gives a clip of 0 frames.
    if (interleaved.size() % static_cast<size_t>(channels) != 0) return nullptr;
    // The finite test has to come first: NaN compares false with both bounds and would pass
    // through clamp unchanged. Infinities become 0 too, not ±1.
    for (float& s : interleaved) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    // The constructor is private, so make_shared could not call it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frames_ = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
    clip->samples_ = std::move(interleaved);
    return clip;
}

AudioClipPtr AudioClip::FromFile(std::string name, std::filesystem::path file, int channels,
                                 int fileRate, int64_t fileFrames, int sampleRate) {
    if (!FormatOk(channels, sampleRate) || !FormatOk(channels, fileRate) || fileFrames <= 0 ||
        file.empty())
        return nullptr;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->file_ = std::move(file);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->fileRate_ = fileRate;
    clip->fileFrames_ = fileFrames;
    // Rounded as in ResampleLinear so that both agree on the length: 44100 file frames at 44100 Hz
    // make 48000 frames at 48000 Hz.
    clip->frames_ = fileRate == sampleRate
                        ? fileFrames
                        : std::llround(static_cast<double>(fileFrames) * sampleRate / fileRate);
    return clip;
}

std::vector<float> ResampleLinear(const std::vector<float>& in, int channels, int from, int to) {
    if (from == to || channels < 1 || from <= 0 || to <= 0) return in;
    const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
    if (inFrames == 0) return {};
    const int64_t outFrames = std::llround(static_cast<double>(inFrames) * to / from);
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    const double step = static_cast<double>(from) / to;
    for (int64_t i = 0; i < outFrames; ++i) {
        const double pos = i * step;
        // Upsampling, the last positions fall past the last input frame. With 4 frames from 24000
        // to 48000 the step is 0.5 and output 7 lies at 3.5: a and b are both 3, so that frame is
        // held.
        const int64_t a = std::min<int64_t>(static_cast<int64_t>(pos), inFrames - 1);
        const int64_t b = std::min<int64_t>(a + 1, inFrames - 1);
        const float t = static_cast<float>(pos - static_cast<double>(a));
        for (int c = 0; c < channels; ++c) {
            const float x = in[static_cast<size_t>(a * channels + c)];
            const float y = in[static_cast<size_t>(b * channels + c)];
            out[static_cast<size_t>(i * channels + c)] = x + (y - x) * t;
        }
    }
    return out;
}

StreamResampler::StreamResampler(int channels, int from, int to)
    : ch_(std::max(channels, 1)), from_(from), to_(to),
      step_(from > 0 && to > 0 ? static_cast<double>(from) / to : 1.0) {}

void StreamResampler::Emit(int64_t a, int64_t b, double pos, std::vector<float>& out) const {
    const float t = static_cast<float>(pos - static_cast<double>(a));
    // a and b count from the start of the whole input, the window from base_. Callers must pass
    // frames the window still holds.
    const float* x = window_.data() + (a - base_) * ch_;
    const float* y = window_.data() + (b - base_) * ch_;
    for (int c = 0; c < ch_; ++c) out.push_back(x[c] + (y[c] - x[c]) * t);
}

void StreamResampler::Push(const float* in, int64_t frames, std::vector<float>& out) {
    if (frames <= 0) return;
    inFrames_ += frames;
    if (from_ == to_ || from_ <= 0 || to_ <= 0) {
        out.insert(out.end(), in, in + frames * ch_);
        return;
    }
    window_.insert(window_.end(), in, in + frames * ch_);
    // Downsampling, the whole input may round to fewer frames than those its first part allows.
    const int64_t sure = std::llround(static_cast<double>(inFrames_) * to_ / from_);
    for (; produced_ < sure; ++produced_) {
        const double pos = static_cast<double>(produced_) * step_;
        const auto a = static_cast<int64_t>(pos);
        // The right neighbour has not arrived yet; this output waits for the next Push, or for
        // Finish.
        if (a + 1 >= inFrames_) break;
        Emit(a, a + 1, pos, out);
    }
    // Keeps input from the left point of the next output on. Downsampling, that point may lie
    // beyond what has arrived, so the last frame is kept at least, for Finish to hold.
    const int64_t keep =
        std::min<int64_t>(static_cast<int64_t>(static_cast<double>(produced_) * step_), inFrames_ - 1);
    if (keep > base_) {
        window_.erase(window_.begin(), window_.begin() + (keep - base_) * ch_);
        base_ = keep;
    }
}

void StreamResampler::Finish(std::vector<float>& out) {
    if (from_ == to_ || from_ <= 0 || to_ <= 0 || inFrames_ == 0) return;
    const int64_t outFrames = std::llround(static_cast<double>(inFrames_) * to_ / from_);
    // Carries on from where Push stopped, so a second call with no new input appends nothing.
    for (; produced_ < outFrames; ++produced_) {
        const double pos = static_cast<double>(produced_) * step_;
        const int64_t a = std::min<int64_t>(static_cast<int64_t>(pos), inFrames_ - 1);
        Emit(a, std::min<int64_t>(a + 1, inFrames_ - 1), pos, out);
    }
}

}  // namespace eng
