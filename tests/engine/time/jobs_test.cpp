#include "engine/time/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/time/main_thread.h"

namespace {

class Jobs : public ::testing::Test {
protected:
    void TearDown() override { eng::SetJobMode(eng::JobMode::Threads); }
    eng::Engine engine;
};

// Inline, the work runs at once on the calling thread; what it posts still arrives in the
// next frame, as it would from a worker.
TEST_F(Jobs, InlineWorkRunsAtOnceAndItsResultComesWithTheNextFrame) {
    eng::SetJobMode(eng::JobMode::Inline);
    std::thread::id ran;
    bool delivered = false;
    eng::RunJob([&] {
        ran = std::this_thread::get_id();
        eng::PostToMainThread([&] { delivered = true; });
    });
    EXPECT_EQ(ran, std::this_thread::get_id());
    EXPECT_FALSE(delivered);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(delivered);
}

// Threaded, every job runs off the main thread; joining waits for all of them, and a job
// that throws is logged and harms no other.
TEST_F(Jobs, ThreadedJobsRunOffTheMainThreadAndAreAllJoined) {
    constexpr int kJobs = 16;
    std::atomic<int> done{0}, onMain{0};
    const std::thread::id main = std::this_thread::get_id();
    for (int i = 0; i < kJobs; ++i) {
        eng::RunJob([&, i] {
            if (std::this_thread::get_id() == main) ++onMain;
            if (i == 3) throw std::runtime_error("a failing job");
            ++done;
        });
    }
    eng::JoinJobs();
    EXPECT_EQ(done.load(), kJobs - 1);
    EXPECT_EQ(onMain.load(), 0);
}

}  // namespace
