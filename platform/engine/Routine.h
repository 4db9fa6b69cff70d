#pragma once
// Multi-frame routines as C++20 coroutines. A function returning Routine may co_await
// NextFrame{}, EndOfFrame{}, WaitForSeconds{s}, WaitForSecondsRealtime{s}, WaitUntil{pred},
// WaitForOperation{op} or another Routine (which then runs as its child on the same host).
// Routines are started by Behaviour::StartCoroutine and end with their host object.
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include "platform/engine/Coroutine.h"

namespace gd {

class AsyncOperation;

struct RoutineState {
    bool done = false;
};

// What StartCoroutine returns: tells whether the routine has ended, and stops it.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool valid() const { return state_ != nullptr; }
    bool done() const { return !state_ || state_->done; }

  private:
    friend class Behaviour;
    std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition };

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;     // for the two kinds of seconds
        long long frame = 0;  // frame in which the wait began
        std::function<bool()> condition;
        Handle child;  // a routine awaited by this one, started by the scheduler
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    Handle handle_;
};

struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    EndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of game time (scaled).
// The awaitables have constructors on purpose: GCC 12 destroys some brace-initialised aggregate
// temporaries of a co_await expression twice.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which the predicate holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForOperation {
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace gd
