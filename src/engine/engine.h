#pragma once
// The engine instance: owns the scenes, the clock, the main-thread queue and the platform
// services, and runs frames. One Engine lives at a time; tests make a fresh one per test.
#include <functional>
#include <memory>

namespace eng {

struct EngineConfig {
    bool headless = true;
    unsigned randomSeed = 12345;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();  // destroys every object (OnDisable, OnDestroy) and clears global state
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // One frame with the given frame time (seconds, unscaled), in the order of ARCHITECTURE.md.
    void Frame(float dt);
    // Runs frames of dt until the predicate holds or maxFrames ran; true when it held.
    bool RunUntil(const std::function<bool()>& done, float dt = 1.0f / 60, int maxFrames = 100000);
    void RunFrames(int frames, float dt = 1.0f / 60);

    // Application hooks: OnApplicationQuit to every component, then teardown on destruction.
    void Quit();
    void SetApplicationPaused(bool paused);  // OnApplicationPause to every component
    bool quitRequested() const;
    void RequestQuit();  // the game asks to exit; the app loop stops after this frame

    // Counts the engines made in this process (1 for the first). State kept in statics across
    // engines (single instances) compares it to tell a new run from the old one.
    static unsigned long long RunId();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
