/*
 * Builds the desktop setup and paces the frames. Open settles the window size, creates the
 * renderer, then hands the renderer, text measurer, input source, haptics and audio device to the
 * engine; Desktop keeps only a raw renderer pointer and timing values. Without a renderer Open
 * fails, without audio it carries on. NextFrameTime then runs once a frame, sleeps when vsync has
 * not done the waiting, and measures the step from the counter value it stored last time.
 */
#include "engine/desktop/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/desktop/sdl_audio_device.h"
#include "engine/desktop/sdl_input.h"
#include "engine/desktop/controller_rumble.h"
#include "engine/platform/haptics.h"
#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/desktop/sdl_text_measurer.h"

namespace eng {

namespace {

// The display's usable area (the screen less task bars), or a phone-sized fallback.
SDL_Rect UsableArea(int display) {
    SDL_Rect r{0, 0, 0, 0};
    // An empty rectangle counts as a failure too. The whole desktop is tried next and 540 × 960
    // last, so the caller gets a positive size in each case.
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0) r = {0, 0, mode.w, mode.h};
    }
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 540, 960};
    return r;
}

// Shrinks a window whose frame pushes it past the usable area (the frame is known only once
// the window exists), and centres it there.
void FitToDisplay(SDL_Window* window) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const SDL_Rect area = UsableArea(display);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A window that already fits, frame included, keeps its size and place.
    if (w + left + right <= area.w && h + top + bottom <= area.h) return;
    const WindowSize fit = FitWindow(area.w, area.h, left + right, top + bottom);
    SDL_SetWindowSize(window, fit.width, fit.height);
    // SDL positions the inside of the window, not its frame, so left and top are added. In a 1920
    // × 1040 area at the origin, with a 31-pixel top and 8 pixels on the other sides, a 540 × 960
    // window goes to x = 8 + 1364 / 2 = 690 and y = 31 + 41 / 2 = 51.
    SDL_SetWindowPosition(window, area.x + left + (area.w - left - right - fit.width) / 2,
                          area.y + top + (area.h - top - bottom - fit.height) / 2);
}

}  // namespace

std::unique_ptr<Desktop> Desktop::Open(const DesktopOptions& o, std::string* error) {
    std::unique_ptr<Desktop> d(new Desktop());
    int width = o.width, height = o.height;
    if (width <= 0 || height <= 0) {
        // The display can be measured only while SDL's video subsystem is up, and the renderer
        // does not exist yet, so the subsystem is started for this query and released after it.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        const SDL_Rect area = UsableArea(0);
        const WindowSize fit = FitWindow(area.w, area.h, 0, 0);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        width = fit.width;
        height = fit.height;
    }
    detail::SetLetterboxAspect(9, 16);
    auto renderer = SdlRenderer::Create(
        {.title = o.title, .width = width, .height = height, .software = o.software,
         .vsync = o.vsync},
        error);
    if (!renderer) return nullptr;
    if (SDL_Window* w = renderer->window()) {
        // A full size given by the caller is left alone, even if its frame does not fit.
        if (o.width <= 0 || o.height <= 0) FitToDisplay(w);
        SDL_SetWindowMinimumSize(w, 90, 160);
    }
    if (auto measurer = SdlTextMeasurer::Create()) SetTextMeasurer(std::move(measurer));
    // Taken before the move below empties the local pointer.
    d->renderer_ = renderer.get();
    d->frameSeconds_ = 1.0 / renderer->refreshRate();
    SetRenderer(std::move(renderer));
    SdlInputSource::Install();
    SetHaptics(MakeControllerRumble());

    std::string audioError;
    if (auto device = SdlAudioDevice::Open(Audio(), Mixer::kDefaultSampleRate,
                                           o.audioBufferFrames, &audioError)) {
        SetAudioDevice(std::move(device));
        d->hasAudio_ = true;
    } else {
        // The reason goes to the log and not to *error, since Open still succeeds.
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
    // With vsync the last present already waited for the display, unless it came back at
    // once (a virtual display, a driver that ignores the request): then the timer paces too.
    const double period = frameSeconds_ * freq;
    const double since = static_cast<double>(now - last_);
    // At 60 Hz with a 10 MHz counter the period is about 166667 ticks. With vsync, 120000 ticks
    // since the last frame is over half a period, so there is no sleep; 40000 is under half and
    // sleeps about 12.7 ms. Without vsync both would sleep.
    if (!renderer_ || !renderer_->vsync() || since < period / 2) {
        if (since < period) {
            std::this_thread::sleep_for(std::chrono::duration<double>((period - since) / freq));
            // Read again so that the step includes the sleep.
            now = SDL_GetPerformanceCounter();
        }
    }
    const double dt = static_cast<double>(now - last_) / freq;
    last_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(kMaxFrameTime)));
}

}  // namespace eng
