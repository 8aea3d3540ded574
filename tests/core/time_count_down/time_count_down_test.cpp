// The countdown text on real time: uneven frames, late frames, a stopped game clock, the text
// forms, and its start from a value placed in the scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time_count_down.h"
#include "engine/engine.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

namespace {

class CountDown : public ::testing::Test {
protected:
    // A count on an object of its own with a text beside it, started (its Start has run).
    TimeCountDown* Make(float placedTime = 0.0f) {
        eng::GameObject* g = eng::CreateObject("Count");
        text = g->AddComponent<eng::Text>();
        TimeCountDown* c = g->AddComponent<TimeCountDown>();
        c->time = placedTime;
        engine.Frame(0.0f);
        engine.Frame(0.0f);
        return c;
    }

    eng::Engine engine;
    eng::Text* text = nullptr;
    std::vector<int> ticks;
    int finished = 0;
};

TEST_F(CountDown, CountsThreeSecondsOnUnevenFramesAndEndsOnceAtZero) {
    TimeCountDown* c = Make();
    c->StartRun(3, [this](bool done) { finished += done ? 1 : 100; }, [this](int s) { ticks.push_back(s); });
    EXPECT_EQ(text->text, "3");
    // Each frame's time, then what the text shows and whether the count has ended.
    struct Step {
        float dt;
        const char* shown;
        int finished;
    };
    const Step steps[] = {
        {0.3f, "3", 0},  {0.65f, "3", 0},  // 0.95 s: less than the interval since the start
        {0.1f, "2", 0},                    // 1.05 s: 1.95 left, rounded up
        {0.7f, "2", 0},  {0.45f, "1", 0},  // 2.2 s: 0.8 left
        {0.2f, "1", 0},  {0.85f, "0", 0},  // 3.25 s: below 0, shown as 0
        {0.01f, "0", 1},                   // the next frame ends it
        {2.0f, "0", 1},                    // and nothing follows
    };
    for (const Step& st : steps) {
        engine.Frame(st.dt);
        SCOPED_TRACE(eng::Time::realtimeSinceStartup());
        EXPECT_EQ(text->text, st.shown);
        EXPECT_EQ(finished, st.finished);
    }
    EXPECT_THAT(ticks, ::testing::ElementsAre(2, 1, 0));
    EXPECT_FALSE(c->isRunning);
}

TEST_F(CountDown, ALateFrameNeverShowsOrReportsANegativeCount) {
    TimeCountDown* c = Make();
    c->StartRun(2, [this](bool) { ++finished; }, [this](int s) { ticks.push_back(s); });
    engine.Frame(7.5f);
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(c->CountText(), "0") << "not -0, not -6";
    EXPECT_THAT(ticks, ::testing::ElementsAre(0));
    engine.Frame(0.02f);
    EXPECT_EQ(finished, 1);
}

TEST_F(CountDown, RunsOnRealTimeWhileTheGameClockStands) {
    Make();
    TimeCountDown* c = eng::CreateObject("Other")->AddComponent<TimeCountDown>();
    c->text = text->Self<eng::Text>();
    engine.Frame(0.0f);
    c->StartRun(3, [this](bool) { ++finished; }, nullptr);
    eng::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 200; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(finished, 1);
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(CountDown, WritesThePrefixTheCountAndTheSuffixAsTheyStand) {
    struct Case {
        bool isTimeFormat;
        int seconds;
        const char* prefix;
        const char* suffix;
        const char* shown;
    };
    const Case cases[] = {
        {false, 5, "Back in ", "!", "Back in 5!"},
        {false, 5, "[", "]", "[5]"},
        {true, 3725, "", "", "1h 2m 5sec"},
        {true, 90061, "Ends ", ".", "Ends 1d 1h 1m 1sec."},
        {true, 86400, "", "", "1d 0sec"},
        {true, 42, "", "", "42sec"},
    };
    TimeCountDown* c = Make();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        c->isTimeFormat = k.isTimeFormat;
        c->prefixTxt = k.prefix;
        c->endTxt = k.suffix;
        c->StartRun(k.seconds, nullptr, nullptr);
        EXPECT_EQ(text->text, k.shown);
    }
}

TEST_F(CountDown, APlacedTimeStartsWholeAndStopEndsWithoutACallback) {
    TimeCountDown* c = Make(4.7f);
    EXPECT_TRUE(c->isRunning);
    EXPECT_EQ(text->text, "4") << "the own object's text, from the whole seconds";
    c->time = 2.9f;
    EXPECT_EQ(c->GetTime(), 2);
    c->onFinished = [this](bool) { ++finished; };
    c->Stop();
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(text->text, "4") << "a stopped count is not rewritten";
}

TEST_F(CountDown, AFinishedCallbackMayStartTheCountAgain) {
    TimeCountDown* c = Make();
    std::vector<std::string> shown;
    c->StartRun(1, [&](bool) {
        ++finished;
        if (finished == 1) c->StartRun(2, [&](bool) { ++finished; }, nullptr);
    }, nullptr);
    for (int i = 0; i < 12; ++i) {
        engine.Frame(0.5f);
        if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    }
    EXPECT_EQ(finished, 2);
    EXPECT_THAT(shown, ::testing::ElementsAre("1", "0", "2", "1", "0"));
}

}  // namespace
