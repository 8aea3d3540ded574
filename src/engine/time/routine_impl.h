#pragma once
// The coroutine type behind eng::Routine and the awaiters of the waits. Included by routine.h.
//
// One State per started routine. It owns the outermost coroutine frame; a routine awaited
// directly (`co_await Child()`) runs inside the same State, its frame owned by the parent's
// awaiter, so destroying the outermost frame destroys the whole chain.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/block_pool.h"

namespace eng {

namespace detail {
struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

enum class WaitKind : unsigned char {
    None,
    Seconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    FixedStep,
    Condition,
    Routine,
    Operation
};
}  // namespace detail

struct RoutineHandle::State : std::enable_shared_from_this<RoutineHandle::State> {
    std::coroutine_handle<> root;         // outermost frame, owned; null once ended
    std::coroutine_handle<> resumePoint;  // innermost suspended frame
    // What the routine belongs to (a component), told apart only by address; its name for
    // the log, valid while ownerAlive has not expired.
    const void* owner = nullptr;
    const std::string* ownerName = nullptr;
    std::weak_ptr<const void> ownerAlive;
    bool done = false;
    bool running = false;

    detail::WaitKind wait = detail::WaitKind::None;
    bool resumeWhen = true;  // WaitUntil: on true; WaitWhile: on false
    float seconds = 0;
    double elapsed = 0;
    long long waitFrame = 0;
    unsigned long long waitPass = 0;
    std::function<bool()> condition;
    std::shared_ptr<State> awaited;
    std::shared_ptr<const AsyncOperation> operationOwned;
    const AsyncOperation* operation = nullptr;
    std::vector<std::weak_ptr<State>> waiters;  // routines awaiting this one

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();
};

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    Routine() = default;
    explicit Routine(detail::RoutineCoroutine h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    // Hands the frame over (to the scheduler or a parent awaiter).
    detail::RoutineCoroutine Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    void Reset() {
        if (h_) std::exchange(h_, {}).destroy();
    }
    detail::RoutineCoroutine h_;
};

namespace detail {

// Records where and on what the routine waits; defined in routine.cpp.
void BeginWait(RoutineHandle::State& s, std::coroutine_handle<> at, WaitKind kind);

struct SecondsAwaiter {
    float seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};

struct FrameAwaiter {
    WaitKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};

struct ConditionAwaiter {
    std::function<bool()> condition;
    bool resumeWhen;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};

struct HandleAwaiter {
    std::shared_ptr<RoutineHandle::State> awaited;
    bool await_ready() const noexcept { return !awaited || awaited->done; }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};

struct OperationAwaiter {
    std::shared_ptr<const AsyncOperation> owned;
    const AsyncOperation* operation;
    bool await_ready() const { return !operation || operation->isDone(); }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};

// `co_await Child()`: runs the child in the parent's routine; its exception reaches the parent.
struct ChildAwaiter {
    Routine child;
    RoutineCoroutine frame;
    bool await_ready() const noexcept { return !frame; }
    std::coroutine_handle<> await_suspend(RoutineCoroutine parent);
    void await_resume();
};

struct RoutinePromise {
    RoutineHandle::State* state = nullptr;
    std::coroutine_handle<> continuation;  // parent of a directly awaited routine
    std::exception_ptr error;              // a nested routine's exception, for the parent

    Routine get_return_object() { return Routine(RoutineCoroutine::from_promise(*this)); }
    // Frames come from the block lists: a routine started every note or hit reuses a frame.
    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FreeBlock(p, size); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineCoroutine h) noexcept {
            auto c = h.promise().continuation;
            return c ? c : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();

    SecondsAwaiter await_transform(WaitSeconds w) { return {w.seconds, false}; }
    SecondsAwaiter await_transform(WaitRealSeconds w) { return {w.seconds, true}; }
    FrameAwaiter await_transform(NextFrame) { return {WaitKind::NextFrame}; }
    FrameAwaiter await_transform(EndOfFrame) { return {WaitKind::EndOfFrame}; }
    FrameAwaiter await_transform(NextFixedStep) { return {WaitKind::FixedStep}; }
    ConditionAwaiter await_transform(WaitUntil&& w) { return {std::move(w.condition), true}; }
    ConditionAwaiter await_transform(const WaitUntil& w) { return {w.condition, true}; }
    ConditionAwaiter await_transform(WaitWhile&& w) { return {std::move(w.condition), false}; }
    ConditionAwaiter await_transform(const WaitWhile& w) { return {w.condition, false}; }
    HandleAwaiter await_transform(const RoutineHandle& h) { return {h.state()}; }
    ChildAwaiter await_transform(Routine&& r) {
        auto frame = r.Release();
        return {Routine(frame), frame};
    }
    template <class T>
    requires std::derived_from<T, AsyncOperation> OperationAwaiter
    await_transform(const std::shared_ptr<T>& op) {
        return {op, op.get()};
    }
    template <class T>
    requires std::derived_from<T, AsyncOperation> OperationAwaiter await_transform(T& op) {
        return {nullptr, &op};
    }
};

}  // namespace detail
}  // namespace eng
