// The main-thread queue: work posted from any thread runs at step 3 of the next frame.
#include "engine/time/main_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes to a log owned by the test, so queued work and component calls land in one list and their
// order can be compared.
struct Updater : eng::Component {
    std::vector<std::string>* log;
    explicit Updater(std::vector<std::string>* l) : log(l) {}
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
};

// Four workers post 50 items each, and the main thread adds 200 more before the single frame that
// runs them all.
TEST(MainThreadQueue, WorkFromOtherThreadsRunsOnTheMainThreadBeforeStartOfTheNextFrame) {
    eng::Engine engine;
    std::vector<std::string> log;
    eng::CreateObject("u")->AddComponent<Updater>(&log);
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};

    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                eng::PostToMainThread([&, t] {
                    // The counter is atomic because an item on the wrong thread could raise it at
                    // the same time as another.
                    if (std::this_thread::get_id() != mainId) ++wrongThread;
                    // Only the first worker's items write, and only into an empty log, so "work"
                    // appears once. Had Start run first, the log would not be empty and "work"
                    // would be missing.
                    if (t == 0 && log.size() < 1) log.push_back("work");
                });
        });
    // Joining first makes sure that all 200 worker items are queued before the frame.
    for (auto& w : workers) w.join();
    EXPECT_THAT(log, IsEmpty());  // nothing runs between frames

    int ran = 0;
    for (int i = 0; i < 200; ++i) eng::PostToMainThread([&] { ++ran; });
    engine.Frame(0.1f);
    EXPECT_EQ(ran, 200);
    EXPECT_EQ(wrongThread, 0);
    EXPECT_THAT(log, ElementsAre("work", "Start", "Update"));
}

// Item 1 posts item 3 while the queue runs. The first frame gives 1, 2 and the second adds 3, so
// an item that reposts itself cannot hold up a frame forever.
TEST(MainThreadQueue, WorkPostedWhileTheQueueRunsWaitsForTheNextFrame) {
    eng::Engine engine;
    std::vector<int> order;
    eng::PostToMainThread([&] {
        order.push_back(1);
        eng::PostToMainThread([&] { order.push_back(3); });
    });
    eng::PostToMainThread([&] { order.push_back(2); });
    engine.Frame(0.1f);
    EXPECT_THAT(order, ElementsAre(1, 2));
    engine.Frame(0.1f);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST(MainThreadQueue, AThrowingItemIsLoggedAndTheRestStillRun) {
    eng::Engine engine;
    // The capture must exist before the frame, as the error is logged while the queue runs.
    eng::LogCapture capture;
    bool after = false;
    eng::PostToMainThread([] { throw std::runtime_error("decode failed"); });
    eng::PostToMainThread([&] { after = true; });
    engine.Frame(0.1f);
    EXPECT_TRUE(after);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "decode failed"));
}

TEST(MainThreadQueue, EngineTeardownDropsQueuedWork) {
    // Declared outside the first engine's scope, because the item holds a reference to it and
    // would set it if the second engine ran leftover work.
    bool ran = false;
    {
        eng::Engine engine;
        eng::PostToMainThread([&] { ran = true; });
    }
    eng::Engine next;
    next.Frame(0.1f);
    EXPECT_FALSE(ran);
}

}  // namespace
