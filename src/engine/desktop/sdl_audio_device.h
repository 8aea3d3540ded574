#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eng {

// Desktop: SDL2's audio device in float stereo with a small buffer; SDL's thread pulls the
// buffers, so positions follow what the device has consumed.
class SdlAudioDevice final : public AudioDevice {
public:
    // Nothing when SDL cannot open a device; *error then says why.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, int sampleRate = 48000,
                                                int bufferFrames = 512,
                                                std::string* error = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    const char* name() const override { return "sdl"; }
    int sampleRate() const override { return rate_; }
    int bufferFrames() const { return bufferFrames_; }
    // What SDL holds queued plus the device buffer being played.
    double outputLatency() const override;

private:
    explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, unsigned char* stream, int bytes);
    // SDL's dummy driver plays nothing and calls back on a timer that runs a few percent off
    // real time; there the mixer is pulled by the wall clock instead, so song positions still
    // follow real time. The samples are dropped, as the driver would drop them.
    void PaceByClock(unsigned char* stream, int bytes);
    Mixer& mixer_;
    unsigned int device_ = 0;
    int rate_ = 0;
    int bufferFrames_ = 0;
    bool paceByClock_ = false;
    unsigned long long paceStart_ = 0;  // performance counter at the first callback
    long long paced_ = 0;               // frames pulled since then
    std::vector<float> scratch_;
};

}  // namespace eng
