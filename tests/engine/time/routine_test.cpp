// Routines: the first run, every kind of wait, ownership, stopping and exceptions.
#include "engine/time/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Not owned. The destructor writes through it, so the flag has to outlive the coroutine frame,
    // even one that is destroyed while suspended.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// A component whose hooks run test code and which writes its hooks into a log.
class Host : public eng::Component {
public:
    // With a null log the hooks still run their functions but record nothing, which keeps a host
    // that just owns routines out of the expected lists.
    explicit Host(Log* log = nullptr) : log_(log) {}
    std::function<void()> onUpdate, onLateUpdate, onFixedUpdate;
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        Add("LateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    void FixedUpdate() override {  // not logged: how many steps fall due depends on dt
        if (onFixedUpdate) onFixedUpdate();
    }

private:
    void Add(const char* what) {
        if (log_) log_->push_back(what);
    }
    Log* log_;
};

// Writes "<name>:<frame>" after each wait of the given kind, `times` times.
template <class Wait>
eng::Routine Repeat(Log* log, std::string name, Wait wait, int times) {
    for (int i = 0; i < times; ++i) {
        // The wait is a parameter kept in the coroutine frame. Each round awaits a fresh copy, so
        // one round cannot change the wait used by the next.
        co_await Wait(wait);
        // The name was taken by value and lives in the frame, so it stays usable after the first
        // suspension. The log is just a pointer and must outlive the routine.
        log->push_back(name + ":" + std::to_string(eng::Time::frameCount()));
    }
}

// Left alone, it writes "before" inside StartRoutine, "after" in the next frame and "end" in the
// one after that. A list that stops early tells at which wait the routine ended.
eng::Routine Steps(Log* log, bool* destroyed) {
    // A local of the coroutine body: it comes into being once the body runs, and goes when the
    // body ends or the suspended frame is destroyed.
    FrameGuard guard{destroyed};
    log->push_back("before");
    co_await eng::NextFrame{};
    log->push_back("after");
    co_await eng::NextFrame{};
    log->push_back("end");
}

class Routines : public ::testing::Test {
protected:
    // Declared first so that it exists when the initializer of host below creates an object, and
    // is destroyed after the log.
    eng::Engine engine;
    Log log;
    Host* host = eng::CreateObject("host")->AddComponent<Host>();
    Host* Recording() { return eng::CreateObject("rec")->AddComponent<Host>(&log); }
};

TEST_F(Routines, RunAtOnceToTheFirstWaitAndEndByThemselves) {
    bool destroyed = false;
    eng::RoutineHandle h = host->StartRoutine(Steps(&log, &destroyed));
    // No frame has run yet, so this entry can only come from inside StartRoutine.
    EXPECT_THAT(log, ElementsAre("before"));
    EXPECT_TRUE(h.Running());
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_THAT(log, ElementsAre("before", "after", "end"));
    EXPECT_TRUE(h.Done());
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(eng::RoutineHandle{}.Done());
}

TEST_F(Routines, EndWithoutResumingWhenTheOwnerIsDestroyedOrDeactivated) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "deactivated" : "destroyed");
        log.clear();
        bool destroyed = false;
        auto* owner = eng::CreateObject("owner")->AddComponent<Host>();
        eng::RoutineHandle h = owner->StartRoutine(Steps(&log, &destroyed));
        if (deactivate)
            owner->gameObject().SetActive(false);
        else
            eng::Destroy(&owner->gameObject());
        // Checked before any frame: both ways of ending take effect inside the call, the
        // destruction of the coroutine frame included.
        EXPECT_TRUE(h.Done());
        EXPECT_TRUE(destroyed);
        engine.RunFrames(3, 0.1f);
        EXPECT_THAT(log, ElementsAre("before"));
        if (deactivate) {
            owner->gameObject().SetActive(true);  // a deactivated routine stays ended
            engine.Frame(0.1f);
            EXPECT_THAT(log, ElementsAre("before"));
        }
    }
}

TEST_F(Routines, AreNotStartedOnAnInactiveObject) {
    eng::LogCapture capture;
    auto* owner = eng::CreateObject("sleeper")->AddComponent<Host>();
    owner->gameObject().SetActive(false);
    bool destroyed = false;
    eng::RoutineHandle h = owner->StartRoutine(Steps(&log, &destroyed));
    EXPECT_TRUE(h.Done());
    EXPECT_FALSE(destroyed);  // the body never ran, so its locals never existed
    engine.Frame(0.1f);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "sleeper"));
}

TEST_F(Routines, WaitSecondsEndsWhenTheFrameTimeAfterItsStartReachesTheWait) {
    // Worked counts: 0.6 s at 0.25 s per frame passes 0.25, 0.5 and 0.75, so three frames; 0.5 s
    // is reached exactly by the second. Zero and negative waits still cost one frame, because a
    // wait does not end in the frame that began it.
    struct Case {
        float wait, dt;
        long long frames;  // frames after the start frame
    };
    // 0.1f and 0.7f sum to a hair under the wait in float; they must not cost a frame.
    for (Case c : {Case{0.5f, 0.25f, 2}, Case{0.6f, 0.25f, 3}, Case{1.0f, 0.1f, 10},
                   Case{7.0f, 0.7f, 10}, Case{0.0f, 0.5f, 1}, Case{-1.0f, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << "wait " << c.wait << " dt " << c.dt);
        log.clear();
        const long long start = eng::Time::frameCount();
        host->StartRoutine(Repeat(&log, "s", eng::WaitSeconds(c.wait), 1));
        engine.RunUntil([&] { return !log.empty(); }, c.dt, 100);
        EXPECT_THAT(log, ElementsAre("s:" + std::to_string(start + c.frames)));
    }
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotRealSecondWaits) {
    host->StartRoutine(Repeat(&log, "scaled", eng::WaitSeconds(0.5f), 1));
    host->StartRoutine(Repeat(&log, "real", eng::WaitRealSeconds(0.5f), 1));
    // Set after both starts: neither wait has counted any time yet, and the ten frames that follow
    // add nothing to the scaled one.
    eng::Time::SetTimeScale(0.0f);
    engine.RunFrames(10, 0.25f);
    EXPECT_THAT(log, ElementsAre("real:2"));
    eng::Time::SetTimeScale(2.0f);  // 0.25 s frames now count 0.5 s of scaled time
    engine.Frame(0.25f);
    EXPECT_THAT(log, ElementsAre("real:2", "scaled:11"));
}

TEST_F(Routines, NextFrameAndEndOfFrameFromUpdateResumeAtTheirStepsOfTheFrame) {
    Host* rec = Recording();
    engine.Frame(0.1f);  // rec has started
    log.clear();
    rec->onUpdate = [&] {
        rec->onUpdate = nullptr;
        // Started from Update in frame 2, this resumes in frame 3, between that frame's Update and
        // LateUpdate.
        host->StartRoutine(Repeat(&log, "next", eng::NextFrame{}, 1));
        // Two rounds show both cases: the first wait ends in the frame it began, the second, begun
        // at the end of frame 2, lasts until the end of frame 3.
        host->StartRoutine(Repeat(&log, "eof", eng::EndOfFrame{}, 2));
    };
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_THAT(log, ElementsAre("Update", "LateUpdate", "eof:2",  // same frame, after LateUpdate
                                 "Update", "next:3", "LateUpdate", "eof:3"));
}

TEST_F(Routines, NextFixedStepResumesOncePerFixedStep) {
    Host* rec = Recording();
    int steps = 0;
    int fixedUpdates = 0;
    rec->onFixedUpdate = [&] { ++fixedUpdates; };
    struct Counter {
        static eng::Routine Run(int* n) {
            for (;;) {
                co_await eng::NextFixedStep{};
                ++*n;
            }
        }
    };
    host->StartRoutine(Counter::Run(&steps));
    engine.Frame(0.01f);  // no fixed step falls due
    EXPECT_EQ(steps, 0);
    engine.Frame(0.05f);  // 0.06 s in all: three steps
    EXPECT_EQ(steps, 3);
    // Adds 0.15 s to 0.06 s. A 0.03 s frame holds one and a half steps of 0.02 s, so some frames
    // run one step and others two, and the remainder carries over.
    engine.RunFrames(5, 0.03f);
    EXPECT_EQ(steps, fixedUpdates);
    EXPECT_EQ(steps, 10);  // 0.21 s: ten whole steps
}

TEST_F(Routines, ConditionsAreTestedAtStepSixOfEachFrame) {
    Host* rec = Recording();
    bool ready = false, busy = true;
    struct Waits {
        static eng::Routine Until(Log* log, const bool* flag) {
            // The lambda copies the pointer, not the bool, so a test of the condition sees the
            // current value and not the one at the start.
            co_await eng::WaitUntil([flag] { return *flag; });
            log->push_back("until");
        }
        static eng::Routine While(Log* log, const bool* flag) {
            co_await eng::WaitWhile([flag] { return *flag; });
            log->push_back("while");
        }
    };
    host->StartRoutine(Waits::Until(&log, &ready));
    host->StartRoutine(Waits::While(&log, &busy));
    engine.RunFrames(3, 0.1f);
    log.clear();
    // The flag flips in Update, and "until" appears before LateUpdate of the same frame, so the
    // condition is tested between the two.
    rec->onUpdate = [&] { ready = true; };
    engine.Frame(0.1f);
    rec->onUpdate = [&] { busy = false; };
    engine.Frame(0.1f);
    EXPECT_THAT(log, ElementsAre("Update", "until", "LateUpdate", "Update", "while", "LateUpdate"));
}

TEST_F(Routines, ARoutineStartedDuringStepSixWaitsForTheNextStep) {
    struct Chain {
        static eng::Routine Inner(Log* log) {
            // The condition holds from the start, yet the routine suspends: it began during the
            // step, so it goes on in frame 2 at the earliest.
            co_await eng::WaitUntil([] { return true; });
            log->push_back("inner:" + std::to_string(eng::Time::frameCount()));
        }
        static eng::Routine Outer(Log* log, Host* host) {
            co_await eng::NextFrame{};
            host->StartRoutine(Inner(log));  // during step 6 of frame 1
            co_await eng::WaitSeconds(0.0f);
            log->push_back("outer:" + std::to_string(eng::Time::frameCount()));
        }
    };
    host->StartRoutine(Chain::Outer(&log, host));
    engine.RunFrames(3, 0.1f);
    EXPECT_THAT(log, ElementsAre("outer:2", "inner:2"));  // in start order, neither in frame 1
}

eng::Routine Child(Log* log, int frames, bool fail) {
    // With frames at zero the body runs to its end without suspending.
    for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
    log->push_back("child:" + std::to_string(eng::Time::frameCount()));
    if (fail) throw std::runtime_error("child failed");
}

TEST_F(Routines, AwaitingAStartedRoutineResumesInTheStepItEnds) {
    struct Parent {
        static eng::Routine Run(Log* log, Host* host) {
            // The child is a routine of its own on the host, awaited through its handle. Its
            // second wait ends in frame 2 and the parent goes on in that same frame, so all four
            // entries carry a 2.
            co_await host->StartRoutine(Child(log, 2, false));
            log->push_back("parent:" + std::to_string(eng::Time::frameCount()));
            co_await host->StartRoutine(Child(log, 0, false));  // done already: goes on at once
            log->push_back("parent again:" + std::to_string(eng::Time::frameCount()));
        }
    };
    host->StartRoutine(Parent::Run(&log, host));
    engine.RunFrames(3, 0.1f);
    EXPECT_THAT(log, ElementsAre("child:2", "parent:2", "child:2", "parent again:2"));
}

TEST_F(Routines, AwaitingAStoppedRoutineResumesAtTheNextStepSix) {
    eng::RoutineHandle child;
    struct Parent {
        static eng::Routine Run(Log* log, eng::RoutineHandle* child) {
            // Read through the pointer when the parent first runs, which is inside StartRoutine,
            // so child must be assigned before the parent starts.
            co_await *child;
            log->push_back("parent:" + std::to_string(eng::Time::frameCount()));
        }
    };
    child = host->StartRoutine(Child(&log, 100, false));
    host->StartRoutine(Parent::Run(&log, &child));
    engine.Frame(0.1f);
    // Stopped between frames 1 and 2. The parent is not resumed inside this call but in the next
    // frame.
    host->StopRoutine(child);
    engine.Frame(0.1f);
    EXPECT_THAT(log, ElementsAre("parent:2"));
}

TEST_F(Routines, ARoutineAwaitedDirectlyRunsInsideItsParent) {
    bool caught = false;
    struct Parent {
        static eng::Routine Run(Log* log, bool* caught) {
            // No StartRoutine here: the child's coroutine is awaited as a value and belongs to the
            // parent.
            co_await Child(log, 1, false);
            log->push_back("parent:" + std::to_string(eng::Time::frameCount()));
            try {
                // The exception leaves the child and comes out of this co_await, so the parent can
                // catch it. The child writes its entry before throwing.
                co_await Child(log, 1, true);
            } catch (const std::runtime_error&) {
                *caught = true;
            }
            // This child needs no wait, so its entry and "parent end" still fall in frame 2, right
            // after the catch.
            co_await Child(log, 0, false);
            log->push_back("parent end");
        }
    };
    eng::RoutineHandle h = host->StartRoutine(Parent::Run(&log, &caught));
    engine.RunFrames(3, 0.1f);
    EXPECT_THAT(log, ElementsAre("child:1", "parent:1", "child:2", "child:2", "parent end"));
    EXPECT_TRUE(caught);
    EXPECT_TRUE(h.Done());
}

TEST_F(Routines, StoppingTheParentDestroysADirectlyAwaitedChild) {
    bool parentGone = false, childGone = false;
    struct Chain {
        static eng::Routine Inner(bool* gone) {
            FrameGuard g{gone};
            for (;;) co_await eng::NextFrame{};
        }
        static eng::Routine Outer(bool* gone, bool* childGone) {
            FrameGuard g{gone};
            // The test has no handle to the inner routine; its frame goes by way of the outer one.
            // Its endless loop rules out that it ended by itself.
            co_await Inner(childGone);
        }
    };
    eng::RoutineHandle h = host->StartRoutine(Chain::Outer(&parentGone, &childGone));
    engine.Frame(0.1f);
    host->StopRoutine(h);
    EXPECT_TRUE(h.Done());
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

class FakeOperation : public eng::AsyncOperation {
public:
    bool done = false;
    bool isDone() const override { return done; }
    float progress() const override { return done ? 1.0f : 0.5f; }
};

TEST_F(Routines, AwaitingAnOperationResumesAtTheFirstStepSixAfterItIsDone) {
    auto shared = std::make_shared<FakeOperation>();
    FakeOperation plain;
    struct Waiter {
        // Taken by value, so the coroutine frame holds a share of the operation until the routine
        // ends.
        static eng::Routine Shared(Log* log, std::shared_ptr<FakeOperation> op) {
            co_await op;
            log->push_back("shared:" + std::to_string(eng::Time::frameCount()));
        }
        static eng::Routine Plain(Log* log, FakeOperation* op) {
            co_await *op;
            log->push_back("plain:" + std::to_string(eng::Time::frameCount()));
        }
        static eng::Routine Null(Log* log) {
            std::shared_ptr<FakeOperation> none;
            co_await none;  // an operation that never started counts as done
            log->push_back("null");
        }
    };
    host->StartRoutine(Waiter::Shared(&log, shared));
    host->StartRoutine(Waiter::Plain(&log, &plain));
    host->StartRoutine(Waiter::Null(&log));
    EXPECT_THAT(log, ElementsAre("null"));
    std::weak_ptr<FakeOperation> weak = shared;
    shared.reset();  // the waiting routine keeps it alive
    engine.RunFrames(2, 0.1f);
    ASSERT_FALSE(weak.expired());
    weak.lock()->done = true;
    engine.Frame(0.1f);
    plain.done = true;
    engine.Frame(0.1f);
    EXPECT_THAT(log, ElementsAre("null", "shared:3", "plain:4"));
    EXPECT_TRUE(weak.expired());
}

TEST_F(Routines, StopRoutineAndStopAllRoutinesEndThemAtOnce) {
    bool aGone = false, bGone = false, cGone = false;
    Log other;
    eng::RoutineHandle a = host->StartRoutine(Steps(&log, &aGone));
    eng::RoutineHandle b = host->StartRoutine(Steps(&log, &bGone));
    auto* second = eng::CreateObject("second")->AddComponent<Host>();
    eng::RoutineHandle c = second->StartRoutine(Steps(&other, &cGone));

    second->StopRoutine(a);  // not its routine: nothing happens
    EXPECT_TRUE(a.Running());
    host->StopRoutine(a);
    EXPECT_TRUE(a.Done());
    EXPECT_TRUE(aGone);
    // The first routine has ended already, so this ends the second. The one owned by another
    // component goes on.
    host->StopAllRoutines();
    EXPECT_TRUE(b.Done());
    EXPECT_TRUE(bGone);
    EXPECT_TRUE(c.Running());
    engine.RunFrames(2, 0.1f);
    EXPECT_THAT(log, ElementsAre("before", "before"));
    EXPECT_THAT(other, ElementsAre("before", "after", "end"));
}

TEST_F(Routines, ARoutineMayStopItselfOrDestroyItsOwnObject) {
    struct Self {
        static eng::Routine Stop(Log* log, Host* host, bool* gone) {
            FrameGuard g{gone};
            co_await eng::NextFrame{};
            // The body is running now, so its frame cannot be destroyed under it. The stop takes
            // effect at the next co_await, and the lines up to there still run.
            host->StopAllRoutines();
            log->push_back("runs on to its next wait");
            co_await eng::NextFrame{};
            log->push_back("never");
        }
        static eng::Routine Destroy(Log* log, Host* host, bool* gone) {
            FrameGuard g{gone};
            co_await eng::NextFrame{};
            // The same rule holds when the owner goes: the body continues to its next wait and is
            // not resumed after it.
            eng::Destroy(&host->gameObject());
            co_await eng::NextFrame{};
            log->push_back("never");
        }
    };
    bool stopGone = false, destroyGone = false;
    eng::RoutineHandle s = host->StartRoutine(Self::Stop(&log, host, &stopGone));
    auto* doomed = eng::CreateObject("doomed")->AddComponent<Host>();
    eng::RoutineHandle d = doomed->StartRoutine(Self::Destroy(&log, doomed, &destroyGone));
    engine.RunFrames(3, 0.1f);
    EXPECT_THAT(log, ElementsAre("runs on to its next wait"));
    EXPECT_TRUE(s.Done() && d.Done());
    EXPECT_TRUE(stopGone && destroyGone);
}

TEST_F(Routines, AnEscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
    eng::LogCapture capture;
    struct Failing {
        static eng::Routine AtOnce() {
            throw std::runtime_error("broken at start");
            // Unreachable, but its presence makes this function a coroutine. Without it the throw
            // would happen in the call itself, before StartRoutine is entered.
            co_return;
        }
        static eng::Routine Later() {
            co_await eng::NextFrame{};
            throw std::logic_error("broken later");
        }
        static eng::Routine BadCondition() {
            // Thrown while the condition is tested, not by a statement of the routine; it is
            // logged and ends the routine all the same.
            co_await eng::WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
        }
    };
    eng::RoutineHandle a = host->StartRoutine(Failing::AtOnce());
    EXPECT_TRUE(a.Done());
    eng::RoutineHandle b = host->StartRoutine(Failing::Later());
    eng::RoutineHandle c = host->StartRoutine(Failing::BadCondition());
    // Started after the failing ones; its three entries show that their exceptions do not keep
    // other routines from being resumed in the same frames.
    eng::RoutineHandle ok = host->StartRoutine(Repeat(&log, "ok", eng::NextFrame{}, 3));
    engine.RunFrames(3, 0.1f);
    EXPECT_TRUE(b.Done());
    EXPECT_TRUE(c.Done());
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "broken at start"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "broken later"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "bad condition"));
    EXPECT_THAT(log, ElementsAre("ok:1", "ok:2", "ok:3"));
}

TEST(RoutineTeardown, EngineTeardownDestroysRoutineFrames) {
    // Flag and log stand outside the block because the guard in the coroutine frame writes the
    // flag while the engine is being destroyed.
    bool destroyed = false;
    Log log;
    {
        eng::Engine engine;
        auto* owner = eng::CreateObject("o")->AddComponent<Host>();
        owner->StartRoutine(Steps(&log, &destroyed));
    }
    EXPECT_TRUE(destroyed);
}

}  // namespace
