/*
 * Connects the mixer to an SDL audio device. Open starts the device, fills in the fields the
 * callback needs and then unpauses it. From then on SDL's audio thread calls Callback, which has
 * the mixer render straight into the device buffer or, on the dummy driver, goes to PaceByClock.
 * The mixer is held by reference and must outlive the device.
 */
#include "engine/desktop/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"

namespace eng {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, int sampleRate,
                                                     int bufferFrames, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    // Clamped before the cast to 16 bits, so a zero or huge request still asks for 64 to 4096
    // frames.
    want.samples = static_cast<Uint16>(std::clamp(bufferFrames, 64, 4096));
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = dev.get();
    // Set the rate before the callback can run, in case SDL keeps the asked one.
    mixer.SetSampleRate(sampleRate);
    // SDL may change the rate but converts format and channel count itself, so the callback can
    // count on float samples and kChannels. The device opens paused.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev->device_ == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->rate_ = have.freq;
    dev->bufferFrames_ = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    dev->paceByClock_ = driver && std::strcmp(driver, "dummy") == 0;
    dev->scratch_.resize(static_cast<size_t>(have.samples) * Mixer::kChannels);
    // The mixer has to run at the rate the device really got, or pitch and song time would be off.
    mixer.SetSampleRate(have.freq);
    // Unpaused only now, because the callback reads rate_, paceByClock_ and scratch_ from its
    // first run.
    SDL_PauseAudioDevice(dev->device_, 0);
    LogInfo(std::string("Audio device opened: ") + SDL_GetCurrentAudioDriver() + ", " +
            std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) + " frames");
    return dev;
}

double SdlAudioDevice::outputLatency() const {
    if (device_ == 0 || rate_ <= 0) return 0.0;
    const double queuedFrames = static_cast<double>(SDL_GetQueuedAudioSize(device_)) /
                                static_cast<double>(sizeof(float) * Mixer::kChannels);
    // With nothing queued, a buffer of 480 frames at 48000 Hz gives 0.01 s.
    return (queuedFrames + bufferFrames_) / rate_;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    if (dev->paceByClock_) {
        dev->PaceByClock(stream, bytes);
        return;
    }
    // A frame is one sample for each channel: in stereo, 3840 bytes are 480 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    dev->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::PaceByClock(unsigned char* stream, int bytes) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
    const unsigned long long now = SDL_GetPerformanceCounter();
    if (paceStart_ == 0) paceStart_ = now;
    const double elapsed = static_cast<double>(now - paceStart_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    const int chunk = static_cast<int>(scratch_.size() / Mixer::kChannels);
    if (chunk <= 0) return;
    // Counted from the first callback and not call by call, so rounding errors do not add up.
    long long due = static_cast<long long>(elapsed * rate_) - paced_;
    // After a long stall (a debugger, a suspended machine) the lost time is skipped, as a real
    // device would skip it, rather than rushed through.
    const long long most = static_cast<long long>(rate_) / 4;
    // At 48000 Hz the cap is 12000 frames. With 48000 paced and 3 s elapsed, 96000 are due: 84000
    // go into paced_ unrendered and 12000 are rendered, which brings paced_ to 144000, level with
    // the clock again.
    if (due > most) {
        paced_ += due - most;
        due = most;
    }
    // scratch_ holds one device buffer, so a larger amount is rendered in pieces.
    while (due > 0) {
        const int n = static_cast<int>(std::min<long long>(due, chunk));
        mixer_.Render(scratch_.data(), n);
        due -= n;
        paced_ += n;
    }
}

}  // namespace eng
