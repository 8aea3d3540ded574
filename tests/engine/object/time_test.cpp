// The clock: scaled and unscaled time, time scale, real time on the manual clock.
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/engine.h"

namespace {

TEST(Clock, ScaledAndUnscaledTimesAddUpFrameByFrame) {
    eng::Engine engine;
    EXPECT_EQ(eng::Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    engine.Frame(0.1f);
    eng::Time::SetTimeScale(0.5f);
    engine.Frame(0.2f);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(eng::Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledTime(), 0.3f);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 0.3, 1e-6);  // the manual clock
    EXPECT_EQ(eng::Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);

    eng::Time::SetTimeScale(0);
    // At scale zero a whole second passes unscaled, 0.3 + 1.0 = 1.3, and adds nothing to scaled
    // time.
    engine.Frame(1.0f);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(eng::Time::time(), 0.2f);  // held
    EXPECT_FLOAT_EQ(eng::Time::unscaledTime(), 1.3f);
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 0.2f);
}

TEST(Clock, BadTimeScalesAndFrameTimesCountAsZero) {
    eng::Engine engine;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float scale : {-1.0f, nan, std::numeric_limits<float>::infinity()}) {
        eng::Time::SetTimeScale(scale);
        EXPECT_EQ(eng::Time::timeScale(), 0.0f) << scale;
    }
    eng::Time::SetTimeScale(1);
    // A refused frame time still counts as a frame, so frameCount reaches 2. A NaN let into the
    // running sum would make every later reading NaN.
    for (float dt : {-0.5f, nan}) engine.Frame(dt);
    EXPECT_EQ(eng::Time::unscaledTime(), 0.0f);
    EXPECT_EQ(eng::Time::frameCount(), 2);
}

TEST(Clock, ANewEngineStartsAFreshClock) {
    {
        eng::Engine engine;
        eng::Time::SetTimeScale(3);
        // Leaves a scale of 3 and five frames on the clock. The clock is read through static
        // functions, so leftovers would show in the second engine.
        engine.RunFrames(5);
    }
    eng::Engine engine;
    EXPECT_EQ(eng::Time::frameCount(), 0);
    EXPECT_EQ(eng::Time::time(), 0.0f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST(Clock, DesktopRealTimeIsTheWallClock) {
    eng::Engine engine(eng::EngineConfig{.headless = false});
    engine.Frame(100.0f);  // a long frame time does not move real time on desktop
    EXPECT_LT(eng::Time::realtimeSinceStartup(), 50.0);
    EXPECT_GE(eng::Time::realtimeSinceStartup(), 0.0);
}

}  // namespace
