#pragma once
// Small clips for audio tests.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace audio_test {

// Mono ramp: frame i holds i / frames (so a sample tells its own position).
inline eng::AudioClipPtr Ramp(int64_t frames, int rate = 48000) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) / frames;
    return eng::AudioClip::FromPcm("ramp", std::move(s), 1, rate);
}

// Every sample holds `value`: any buffer's level is value × gain, whatever the timing.
inline eng::AudioClipPtr Constant(float value, int64_t frames, int channels = 1, int rate = 48000) {
    return eng::AudioClip::FromPcm("constant",
                                   std::vector<float>(static_cast<size_t>(frames * channels), value),
                                   channels, rate);
}

}  // namespace audio_test
