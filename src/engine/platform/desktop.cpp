#include "engine/platform/desktop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"

namespace eng {

std::unique_ptr<Desktop> Desktop::Open(const DesktopOptions& o, std::string* error) {
    std::unique_ptr<Desktop> d(new Desktop());
    auto renderer = SdlRenderer::Create(
        {.title = o.title, .width = o.width, .height = o.height, .software = o.software,
         .vsync = o.vsync},
        error);
    if (!renderer) return nullptr;
    d->renderer_ = renderer.get();
    d->frameSeconds_ = 1.0 / renderer->refreshRate();
    SetRenderer(std::move(renderer));
    SdlInputSource::Install();

    std::string audioError;
    if (auto device = SdlAudioDevice::Open(Audio(), Mixer::kDefaultSampleRate,
                                           o.audioBufferFrames, &audioError)) {
        SetAudioDevice(std::move(device));
        d->hasAudio_ = true;
    } else {
        LogError("No audio device, playing silent: " + audioError);
    }
    return d;
}

float Desktop::NextFrameTime() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    unsigned long long now = SDL_GetPerformanceCounter();
    if (last_ == 0) {
        last_ = now;
        return static_cast<float>(frameSeconds_);
    }
    // With vsync the last present already waited for the display.
    if (!renderer_ || !renderer_->vsync()) {
        const double due = static_cast<double>(last_) + frameSeconds_ * freq;
        while (static_cast<double>(now) < due) {
            const double ms = (due - static_cast<double>(now)) * 1000.0 / freq;
            if (ms > 2.0) SDL_Delay(static_cast<Uint32>(ms - 1.0));
            now = SDL_GetPerformanceCounter();
        }
    }
    const double dt = static_cast<double>(now - last_) / freq;
    last_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(kMaxFrameTime)));
}

}  // namespace eng
