#pragma once
// Frame time of the running engine. All values are in seconds.
namespace eng {

struct Time {
    static float deltaTime();           // scaled frame time (fixedDeltaTime in a fixed step)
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

// The clock's side that only the Engine drives.
namespace eng::detail {

// A fresh clock: zero times, time scale 1. Headless, real time is the manual clock (the sum of
// the frame times given); on desktop it is a steady wall clock started now.
void ResetClock(bool headless);
// Step 1 of a frame: advances every time by dt (negative or not-a-number counts as 0) and
// returns how many fixed steps fell due. Fixed steps follow scaled time, so time scale 0 holds
// them too.
int AdvanceClock(float dt);
// While a fixed step runs, deltaTime() reads fixedDeltaTime().
void SetInFixedStep(bool on);
// A scene was switched: timeSinceLevelLoad starts again from 0.
void MarkLevelLoaded();

}  // namespace eng::detail
