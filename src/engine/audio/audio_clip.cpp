#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioClipPtr AudioClip::FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                int sampleRate) {
    if (channels < 1 || channels > kMaxChannels) return nullptr;
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) return nullptr;
    if (interleaved.size() % static_cast<size_t>(channels) != 0) return nullptr;
    for (float& s : interleaved) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frames_ = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
    clip->samples_ = std::move(interleaved);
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

}  // namespace eng
