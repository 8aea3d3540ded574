#pragma once
// The desktop side of the engine in one place: the SDL window and renderer, SDL's input as the
// input source, and SDL's audio device under the mixer. The app opens it after the Engine and
// asks it for each frame's time step; engine teardown closes all three.
//
//   eng::Engine engine(eng::EngineConfig{.headless = false});
//   auto desktop = eng::Desktop::Open({.title = "Game"});
//   while (!engine.quitRequested()) engine.Frame(desktop->NextFrameTime());
#include <memory>
#include <string>

namespace eng {

class SdlRenderer;

struct DesktopOptions {
    std::string title = "Game";
    // Window size in screen points; 0 × 0: the largest 9:16 portrait window that fits the
    // display's usable area. The play area stays 9:16 inside the window, however it is resized.
    int width = 0;
    int height = 0;
    bool software = false;      // SDL's software renderer
    bool vsync = true;
    int audioBufferFrames = 480;  // 10 ms at 48 kHz
};

class Desktop {
public:
    // Nothing when no window can be made (*error says why). Without an audio device the game
    // runs on the null device, silent, with a log line.
    static std::unique_ptr<Desktop> Open(const DesktopOptions& options, std::string* error = nullptr);

    // Waits until the next frame is due (the renderer's vsync, or the display's refresh rate)
    // and returns the real time since the previous call, at most kMaxFrameTime (the first call
    // gives one display frame).
    float NextFrameTime();
    // The music keeps playing through a hitch, and notes move by frame time: a low cap would
    // leave them behind the song after every stall. Only a stall longer than this loses time.
    static constexpr float kMaxFrameTime = 0.25f;

    SdlRenderer* renderer() const { return renderer_; }
    bool hasAudio() const { return hasAudio_; }

private:
    Desktop() = default;
    SdlRenderer* renderer_ = nullptr;  // owned by the engine's renderer slot
    bool hasAudio_ = false;
    double frameSeconds_ = 1.0 / 60;
    unsigned long long last_ = 0;  // performance counter at the previous frame
};

}  // namespace eng
