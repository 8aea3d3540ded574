/*
 * Keeps the global mixer and the one device that pulls from it, with a fallback that renders and
 * drops the sound. Both live in a single static object made on first use. Each frame the device
 * advances first, then the mixer collects what has finished and reads ahead.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_decode.h"
#include "engine/base/log.h"

namespace eng {

NullAudioDevice::NullAudioDevice(Mixer& mixer, int sampleRate) : mixer_(mixer), rate_(sampleRate) {
    mixer_.SetSampleRate(rate_);
    // Read back so that frames are counted at the rate the mixer reports, whatever was asked for.
    rate_ = mixer_.sampleRate();
}

void NullAudioDevice::Advance(float unscaledDt) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(unscaledDt > 0.0f) || !std::isfinite(unscaledDt)) return;
    carry_ += static_cast<double>(unscaledDt) * rate_;
    auto frames = static_cast<int64_t>(std::floor(carry_));
    // At 48000 Hz a step of 0.0167 s is 801.6 frames: 801 are rendered and 0.6 is carried, so the
    // next such step renders 802.
    carry_ -= static_cast<double>(frames);
    constexpr int kChunk = 512;
    scratch_.resize(static_cast<size_t>(kChunk) * Mixer::kChannels);
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kChunk));
        mixer_.Render(scratch_.data(), n);
        frames -= n;
    }
}

namespace {
struct AudioGlobals {
    Mixer mixer;  // declared first: outlives the device that pulls from it
    std::unique_ptr<AudioDevice> device;
};
AudioGlobals& Globals() {
    static AudioGlobals g;
    return g;
}
}  // namespace

Mixer& Audio() { return Globals().mixer; }

AudioDevice& AudioOutput() {
    auto& g = Globals();
    if (!g.device) g.device = std::make_unique<NullAudioDevice>(g.mixer);
    return *g.device;
}

void SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    auto& g = Globals();
    g.device.reset();  // close the old one before the new one pulls
    g.device = device ? std::move(device) : std::make_unique<NullAudioDevice>(g.mixer);
}

}  // namespace eng

namespace eng::detail {

void AdvanceAudio(float unscaledDt) {
    AudioOutput().Advance(unscaledDt);
    Audio().CollectFinished();
    Audio().ReadAhead();
}

void ResetAudio() {
    InvalidatePendingDecodes();
    SetAudioDevice(nullptr);
    Audio().Reset();
}

}  // namespace eng::detail
