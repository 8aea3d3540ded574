/*
 * Keeps one process-wide clock that the static Time getters read and the detail functions change.
 * AdvanceClock moves it once per frame, adding the raw frame time to the unscaled sum and the
 * scaled one to the game time and the fixed-step accumulator. It returns the number of fixed steps
 * due but does not run them; SetInFixedStep marks when they run.
 */
#include "engine/time/time.h"

#include <chrono>
#include <cmath>

namespace eng {
namespace {

constexpr float kFixedStep = 0.02f;
// Frame times arrive as floats (0.02f is a hair below 0.02), so a fixed step falls due when the
// accumulator is within this of a whole step.
constexpr double kFixedSlack = 1e-6;

struct Clock {
    bool headless = true;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
    // Sums kept in double so long runs do not drift; read out as float.
    double time = 0;
    double unscaledTime = 0;
    double levelStart = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long long frameCount = 0;
    bool inFixedStep = false;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::deltaTime() {
    const Clock& c = TheClock();
    return c.inFixedStep ? kFixedStep : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return TheClock().unscaledDeltaTime;
}
float Time::timeScale() {
    return TheClock().timeScale;
}

void Time::SetTimeScale(float scale) {
    // Negative, infinite and not-a-number scales all become 0, so scaled time can neither run
    // backwards nor be spoiled by a bad value.
    TheClock().timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

float Time::time() {
    return static_cast<float>(TheClock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(TheClock().unscaledTime);
}
float Time::timeSinceLevelLoad() {
    const Clock& c = TheClock();
    return static_cast<float>(c.time - c.levelStart);
}

double Time::realtimeSinceStartup() {
    const Clock& c = TheClock();
    if (c.headless) return c.unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - c.realStart).count();
}

float Time::fixedDeltaTime() {
    return kFixedStep;
}
long long Time::frameCount() {
    return TheClock().frameCount;
}

namespace detail {

void ResetClock(bool headless) {
    Clock& c = TheClock();
    // Assigning a new Clock evaluates its member initialisers again, so realStart becomes the
    // moment of this reset.
    c = Clock{};
    c.headless = headless;
}

int AdvanceClock(float dt) {
    Clock& c = TheClock();
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    c.unscaledDeltaTime = dt;
    c.deltaTime = dt * c.timeScale;
    c.unscaledTime += dt;
    c.time += c.deltaTime;
    c.frameCount++;

    // With dt 0.05 at scale 1 and an empty accumulator, two steps fall due and about 0.01 stays
    // for the next frame.
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    while (c.fixedAccumulator + kFixedSlack >= kFixedStep) {
        c.fixedAccumulator -= kFixedStep;
        steps++;
    }
    // The slack can grant a step slightly early, which leaves a tiny negative remainder.
    if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;
    return steps;
}

void SetInFixedStep(bool on) {
    TheClock().inFixedStep = on;
}

void MarkLevelLoaded() {
    Clock& c = TheClock();
    c.levelStart = c.time;
}

}  // namespace detail
}  // namespace eng
