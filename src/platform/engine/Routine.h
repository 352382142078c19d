#pragma once
// Timed routines: C++20 coroutines owned by a component. A routine runs its steps until
// it awaits one of the waits below, and the scheduler resumes it when the wait is over.
//
//   Routine Blink() {
//       while (true) { Toggle(); co_await Wait::Seconds(0.5f); }
//   }
//   StartRoutine("Blink", Blink());
//
// A routine never outlives its component: it ends when the component is destroyed or
// its object becomes inactive. States: running -> waiting <-> running -> finished, or
// stopped from outside; nothing happens to a routine once it is finished or stopped.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

enum class WaitKind : uint8_t { None, Frame, GameSeconds, RealSeconds, Condition, Routine };

// What a routine waits for. Kept small: every routine's frame holds one per wait it can be
// suspended at and one in its promise, and a thousand characters run several routines.
struct WaitFor {
    WaitKind kind = WaitKind::None;
    union {
        double until = 0;    // clock time at which a timed wait ends
        uint64_t routineId;  // routine waited for
    };
};

// A routine's current wait.
struct WaitState {
    WaitFor what;
    uint64_t frame = 0;  // frame on which the wait began
    // The condition of Wait::Until; it lives in the awaiter, which stays in the routine's
    // frame for as long as the routine is suspended on it.
    const std::function<bool()>* condition = nullptr;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine to the scheduler, which then owns it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine; used to wait for it (routines are stopped by name).
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

namespace Wait {
struct Awaiter {
    WaitFor what;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;  // records the wait on the routine
    void await_resume() const noexcept {}
};

struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Game seconds: scaled by the global time scale, so a wait never ends while it is 0.
Awaiter Seconds(float seconds);
// Real seconds: unaffected by the time scale.
Awaiter RealSeconds(float seconds);
// Resumes on the next frame.
Awaiter NextFrame();
// Resumes on the first frame, from the next one on, where the condition holds.
ConditionAwaiter Until(std::function<bool()> condition);
// Resumes once the given routine has finished or been stopped.
Awaiter Finished(RoutineId routine);
}  // namespace Wait
