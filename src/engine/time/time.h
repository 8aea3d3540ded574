#pragma once
// Frame time of the running engine. All values are in seconds.
namespace eng {

struct Time {
    static float deltaTime();           // scaled frame time
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // 0 holds scaled time and scaled waits
    static float time();                // scaled time since start
    static float unscaledTime();
    static float timeSinceLevelLoad();  // scaled time since the active scene loaded
    static double realtimeSinceStartup();  // wall-clock on desktop, the manual clock headless
    static float fixedDeltaTime();      // 0.02
    static long long frameCount();
};

}  // namespace eng
