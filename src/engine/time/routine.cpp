#include "engine/time/routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "engine/time/frame_hooks.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/time/time_modules.h"

namespace eng {

using State = RoutineHandle::State;
using detail::WaitKind;

namespace {

// Every started routine that has not been dropped yet, in start order.
std::vector<std::shared_ptr<State>> g_routines;
// The same routines by owner, in start order, so stopping a component's routines looks at no
// other. Emptied lists stay (a pooled object starts routines again soon) until there are many.
std::unordered_map<const void*, std::vector<std::shared_ptr<State>>> g_byOwner;
size_t g_emptyLists = 0;
constexpr size_t kEmptyListsKept = 4096;

void List(const std::shared_ptr<State>& s) {
    auto [it, added] = g_byOwner.try_emplace(s->owner);
    if (!added && it->second.empty() && g_emptyLists > 0) --g_emptyLists;
    it->second.push_back(s);
}

// Drops the ended routines from an owner's list (one pass, however many ended).
void Prune(const void* owner) {
    auto it = g_byOwner.find(owner);
    if (it == g_byOwner.end()) return;
    auto& list = it->second;
    const bool wasEmpty = list.empty();
    std::erase_if(list, [](const std::shared_ptr<State>& s) { return s->done && !s->running; });
    if (!wasEmpty && list.empty() && ++g_emptyLists > kEmptyListsKept) {
        std::erase_if(g_byOwner, [](const auto& entry) { return entry.second.empty(); });
        g_emptyLists = 0;
    }
}

// Each resume pass has a number; a wait begun during pass n is looked at from pass n+1 on.
unsigned long long g_pass = 0;

void Finish(State& s) {
    s.done = true;
    s.wait = WaitKind::None;
    s.resumePoint = {};
    s.condition = nullptr;
    s.awaited.reset();
    s.operationOwned.reset();
    s.operation = nullptr;
    // Destroying the frame runs destructors of its locals, which may reach back in here.
    if (auto root = std::exchange(s.root, {})) root.destroy();
}

void Cancel(State& s) {
    if (s.done && !s.root) return;
    s.done = true;
    if (!s.running) Finish(s);  // a running frame is destroyed when it next suspends
}

void Resume(const std::shared_ptr<State>& sp) {
    State& s = *sp;
    if (s.done || s.running || !s.root) {
        if (s.done && !s.running) Finish(s);
        return;
    }
    if (s.ownerAlive.expired()) {
        Finish(s);
        return;
    }
    s.wait = WaitKind::None;
    s.running = true;
    s.resumePoint.resume();
    s.running = false;
    const bool ended = s.root.done();
    if (s.done || ended) Finish(s);
    if (!ended) return;
    // Ended by itself: routines awaiting it go on now rather than a frame later.
    auto waiters = std::move(s.waiters);
    for (auto& w : waiters)
        if (auto ws = w.lock())
            if (ws->wait == WaitKind::Routine && ws->awaited == sp) Resume(ws);
}

bool ConditionMet(State& s) {
    try {
        return s.condition() == s.resumeWhen;
    } catch (const std::exception& e) {
        LogError(std::string("Routine wait condition threw: ") + e.what());
    } catch (...) {
        LogError("Routine wait condition threw");
    }
    Finish(s);
    return false;
}

// Whether a step-6 wait is over; accumulates the frame time of timed waits.
bool Due(State& s, long long frame) {
    switch (s.wait) {
        case WaitKind::Seconds:
        case WaitKind::RealSeconds:
            if (frame <= s.waitFrame) return false;
            s.elapsed +=
                s.wait == WaitKind::Seconds ? Time::deltaTime() : Time::unscaledDeltaTime();
            return s.elapsed + 1e-6 >= static_cast<double>(s.seconds);
        case WaitKind::NextFrame:
            return frame > s.waitFrame;
        case WaitKind::Condition:
            return ConditionMet(s);
        case WaitKind::Routine:
            return !s.awaited || s.awaited->done;
        case WaitKind::Operation:
            return !s.operation || s.operation->isDone();
        default:
            return false;
    }
}

template <class Pred>
void RunPass(Pred&& due) {
    const unsigned long long pass = ++g_pass;
    // Index loop: routines started during the pass are appended and skipped by their stamp.
    for (size_t i = 0; i < g_routines.size(); ++i) {
        std::shared_ptr<State> s = g_routines[i];
        if (s->done || s->running || s->waitPass >= pass || s->wait == WaitKind::None) continue;
        if (due(*s)) Resume(s);
    }
    std::erase_if(g_routines, [](const std::shared_ptr<State>& s) {
        if (!s->done || s->running) return false;
        Prune(s->owner);
        return true;
    });
}

}  // namespace

State::~State() {
    if (root) root.destroy();
}

bool RoutineHandle::Done() const {
    return !state_ || state_->done;
}

namespace detail {

void BeginWait(State& s, std::coroutine_handle<> at, WaitKind kind) {
    s.resumePoint = at;
    s.wait = kind;
    s.waitFrame = Time::frameCount();
    s.waitPass = g_pass;
}

void SecondsAwaiter::await_suspend(RoutineCoroutine h) {
    State& s = *h.promise().state;
    s.seconds = seconds;
    s.elapsed = 0;
    BeginWait(s, h, real ? WaitKind::RealSeconds : WaitKind::Seconds);
}

void FrameAwaiter::await_suspend(RoutineCoroutine h) {
    BeginWait(*h.promise().state, h, kind);
}

void ConditionAwaiter::await_suspend(RoutineCoroutine h) {
    State& s = *h.promise().state;
    s.condition = std::move(condition);
    s.resumeWhen = resumeWhen;
    BeginWait(s, h, WaitKind::Condition);
}

void HandleAwaiter::await_suspend(RoutineCoroutine h) {
    State& s = *h.promise().state;
    s.awaited = awaited;
    awaited->waiters.push_back(s.weak_from_this());
    BeginWait(s, h, WaitKind::Routine);
}

void OperationAwaiter::await_suspend(RoutineCoroutine h) {
    State& s = *h.promise().state;
    s.operationOwned = std::move(owned);
    s.operation = operation;
    BeginWait(s, h, WaitKind::Operation);
}

std::coroutine_handle<> ChildAwaiter::await_suspend(RoutineCoroutine parent) {
    auto& p = frame.promise();
    p.state = parent.promise().state;
    p.continuation = parent;
    return frame;
}

void ChildAwaiter::await_resume() {
    if (frame && frame.promise().error) std::rethrow_exception(frame.promise().error);
}

void RoutinePromise::unhandled_exception() {
    if (continuation) {
        error = std::current_exception();
        return;
    }
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string owner;
    if (state && !state->ownerAlive.expired() && state->ownerName)
        owner = " of '" + *state->ownerName + "'";
    LogError("Routine" + owner + " ended by an exception: " + what);
}

void ResumeRoutines() {
    const long long frame = Time::frameCount();
    RunPass([frame](State& s) { return Due(s, frame); });
}

void ResumeFixedStepRoutines() {
    RunPass([](State& s) { return s.wait == WaitKind::FixedStep; });
}

void ResumeEndOfFrameRoutines() {
    RunPass([](State& s) { return s.wait == WaitKind::EndOfFrame; });
}

void CancelRoutinesOf(const void* owner) {
    // Cancelling may run destructors that start or stop routines: index loop, copies.
    for (size_t i = 0;; ++i) {
        auto it = g_byOwner.find(owner);
        if (it == g_byOwner.end() || i >= it->second.size()) break;
        std::shared_ptr<State> s = it->second[i];
        Cancel(*s);
    }
}

void ResetRoutines() {
    auto all = std::move(g_routines);
    g_routines.clear();
    g_byOwner.clear();
    g_emptyLists = 0;
    for (auto& s : all) Cancel(*s);
    g_pass = 0;
}

}  // namespace detail

RoutineHandle detail::StartOwnedRoutine(Routine routine, const void* owner,
                                        std::weak_ptr<const void> alive,
                                        const std::string* ownerName) {
    auto frame = routine.Release();
    if (!frame) return {};
    auto s = std::allocate_shared<State>(BlockAllocator<State>{});
    s->root = frame;
    s->resumePoint = frame;
    s->owner = owner;
    s->ownerName = ownerName;
    s->ownerAlive = std::move(alive);
    s->waitPass = g_pass;
    frame.promise().state = s.get();
    g_routines.push_back(s);
    List(s);
    Resume(s);
    return RoutineHandle(s);
}

void detail::StopOwnedRoutine(const RoutineHandle& handle, const void* owner) {
    if (auto& s = handle.state(); s && s->owner == owner) Cancel(*s);
}

}  // namespace eng
