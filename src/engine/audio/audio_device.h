#pragma once
// Audio output. One global mixer (eng::Audio()) feeds the current device: the null device
// headless, SDL's device on desktop (desktop/sdl_audio_device.h). The app picks the device; until it does, the null one is
// used.
#include <memory>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    virtual int sampleRate() const = 0;
    // Once per frame on the main thread with the unscaled frame time.
    virtual void Advance(float unscaledDt) {}
    // Seconds from the mixer rendering a frame to that frame leaving the speakers.
    virtual double outputLatency() const { return 0.0; }
};

// Headless: pulls exactly dt × rate frames from the mixer each frame (the fraction carried
// over), so positions follow the manual clock exactly. The samples are dropped.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer, int sampleRate = Mixer::kDefaultSampleRate);
    const char* name() const override { return "null"; }
    int sampleRate() const override { return rate_; }
    void Advance(float unscaledDt) override;
    // Headless there are no speakers; tests set a latency to play as if through some.
    double outputLatency() const override { return latency_; }
    void SetOutputLatency(double seconds) { latency_ = seconds > 0.0 ? seconds : 0.0; }

private:
    Mixer& mixer_;
    int rate_;
    double latency_ = 0.0;
    double carry_ = 0;
    std::vector<float> scratch_;
};

// The mixer every source plays through.
Mixer& Audio();
// The current output device (the null device until one is set).
AudioDevice& AudioOutput();
// Replaces the output device; null goes back to a null device. The mixer's voices stay.
void SetAudioDevice(std::unique_ptr<AudioDevice> device);

}  // namespace eng

namespace eng::detail {
// Called by the frame loop once per frame, right after the clock advanced and before the
// main-thread queue: advances the null device by the unscaled frame time, releases finished
// one-shots and reads ahead the streamed clips that play.
void AdvanceAudio(float unscaledDt);
// Engine teardown: drops every voice, goes back to the null device, and makes decodes still
// in flight deliver nothing.
void ResetAudio();
}  // namespace eng::detail
