// The network check: the ping table, its real-time clock, and the one-shot check.
#include "online/network_connection_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "support/loopback_server.h"
#include "support/job_frames.h"

using test_support::LoopbackServer;

namespace {

// The order shows in failure messages, where the one-shot test prints the outcome as a number from
// 0 (Ok) to 3 (Refused).
enum class Outcome { Ok, NotFound, ServerError, Refused };

class NetworkStatusTest : public ::testing::Test {
protected:
    NetworkStatusTest() {
        status = eng::CreateObject("network")->AddComponent<NetworkConnectionStatus>();
        status->checkNetworkTime = 1.0f;
        // A frame of no time lets the new component be processed without moving its clock.
        engine.Frame(0);
    }
    // The active flag and the time scale are static and outlive the fixture. Without this reset
    // the next test would begin with the check running, or with the game paused.
    ~NetworkStatusTest() override {
        NetworkConnectionStatus::setActive(false);
        eng::Time::SetTimeScale(1);
    }
    void Script(Outcome o) {
        // Refused also falls through to 500, but that reply is not fetched, as the URL then points
        // away from the server.
        const int code = o == Outcome::Ok ? 200 : o == Outcome::NotFound ? 404 : 500;
        server.Serve("/ping", "", code);
        status->checkNetworkURL = o == Outcome::Refused ? refused : server.Url("/ping");
    }
    // One period passes: one ping starts; frames of no time run until it has ended.
    void OnePing(Outcome o) {
        Script(o);
        // With a period of 1 the frame lasts 1.5, enough for one ping. The frames that follow pass
        // no time, so the clock cannot start a second one while the first is awaited.
        engine.Frame(status->checkNetworkTime + 0.5f);
        ASSERT_EQ(status->pingsInFlight(), 1);
        ASSERT_TRUE(test_support::StepFrames(engine, [&] { return status->pingsInFlight() == 0; },
                                             3, 0.0f));
    }

    eng::Engine engine;
    LoopbackServer server;
    const std::string refused = LoopbackServer::RefusedUrl("/ping");
    NetworkConnectionStatus* status = nullptr;
};

TEST_F(NetworkStatusTest, FailuresInARowTurnTheFlagOffAndOneSuccessBackOn) {
    struct Step {
        Outcome outcome;
        bool connected;
        int errors;
    };
    struct Case {
        int count;
        std::vector<Step> steps;
    };
    // With a limit of 3, errors 1 and 2 leave the flag on, the third turns it off and a fourth is
    // still counted; one success sets the count to 0 and the flag on again. With a limit of 0 or
    // -1 even a success ends with the flag off, since a count of 0 already reaches the limit.
    const std::vector<Case> cases = {
        {3, {{Outcome::NotFound, true, 1}, {Outcome::ServerError, true, 2},
             {Outcome::Refused, false, 3}, {Outcome::NotFound, false, 4}, {Outcome::Ok, true, 0}}},
        {1, {{Outcome::Ok, true, 0}, {Outcome::ServerError, false, 1}, {Outcome::Ok, true, 0}}},
        {0, {{Outcome::Ok, false, 0}}},
        {-1, {{Outcome::Ok, false, 0}}},
    };
    NetworkConnectionStatus::setActive(true);
    for (const Case& c : cases) {
        status->checkNetworkCount = c.count;
        // The rows share one component, so its count and flag are put back before each.
        status->numberError = 0;
        status->isConnected = true;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            eng::LogCapture log;
            OnePing(s.outcome);
            EXPECT_EQ(status->isConnected, s.connected) << "count " << c.count << " step " << i;
            EXPECT_EQ(status->numberError, s.errors) << "count " << c.count << " step " << i;
            // The error goes with the flag being off, not with a failed ping: the first two
            // failures under a limit of 3 do not log it, and a success under a limit of 0 does.
            EXPECT_EQ(log.Contains(eng::LogLevel::Error, "CHECKED NETWORK ERROR :: PING URL "),
                      !s.connected)
                << "count " << c.count << " step " << i;
        }
    }
}

TEST_F(NetworkStatusTest, TheClockStandsWhileInactiveAndRunsOnRealTimeWhilePaused) {
    // Stalled replies keep the pings open, so the number in flight can be counted.
    server.ServeFault("/ping", test_support::Fault::Stall);
    status->checkNetworkURL = server.Url("/ping");
    engine.RunFrames(5, 1.0f);
    EXPECT_EQ(status->currentTime, 0.0f);
    EXPECT_EQ(status->pingsInFlight(), 0);

    NetworkConnectionStatus::setActive(true);
    eng::Time::SetTimeScale(0);  // a paused game
    engine.Frame(0.4f);
    engine.Frame(0.4f);
    EXPECT_FLOAT_EQ(status->currentTime, 0.8f);
    // The third step brings the clock to 1.2, past the period of 1. It restarts at 0 and does not
    // carry the 0.2 over.
    engine.Frame(0.4f);
    EXPECT_EQ(status->currentTime, 0.0f);
    EXPECT_EQ(status->pingsInFlight(), 1);
    // Pings are not serialised: a held one overlaps the next.
    engine.Frame(1.5f);
    EXPECT_EQ(status->pingsInFlight(), 2);
    // A ping without a result is not a failure, so the flag stays on.
    EXPECT_TRUE(status->isConnected);
    EXPECT_EQ(NetworkConnectionStatus::ins.Get(), status);
}

TEST_F(NetworkStatusTest, AOneShotCheckReportsWhetherTheRequestSucceeded) {
    for (Outcome o : {Outcome::Ok, Outcome::NotFound, Outcome::ServerError, Outcome::Refused}) {
        Script(o);
        // Empty until the callback runs, which keeps "not answered yet" apart from an answer of
        // false. The periodic check is not switched on in this test, so the one-shot check works
        // without it.
        std::optional<bool> result;
        status->checkNetwork([&](bool ok) { result = ok; });
        ASSERT_TRUE(test_support::StepFrames(engine, [&] { return result.has_value(); }, 3, 0));
        EXPECT_EQ(*result, o == Outcome::Ok) << static_cast<int>(o);
    }
}

}  // namespace
