/*
 * Builds the awaiters a routine passes to co_await and, when it suspends, writes the wait into its
 * promise. RoutineScheduler reads it from there once resume returns, then checks it against the
 * clocks, the frame count, a condition or another routine.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Time.h"

namespace Wait {
void Awaiter::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitState{what, Time::frameCount(), nullptr};
}

void ConditionAwaiter::await_suspend(Routine::Handle h) noexcept {
    // Only a pointer is stored, valid while the routine stays suspended on this awaiter.
    h.promise().wait = WaitState{{WaitKind::Condition}, Time::frameCount(), &condition};
}

Awaiter Seconds(float seconds) {
    Awaiter a;
    a.what.kind = WaitKind::GameSeconds;
    // The deadline is fixed when the awaiter is built: at game time 2.0, Seconds(0.5) ends at 2.5.
    a.what.until = Time::timeAsDouble() + seconds;
    return a;
}

Awaiter RealSeconds(float seconds) {
    Awaiter a;
    a.what.kind = WaitKind::RealSeconds;
    a.what.until = Time::realtimeAsDouble() + seconds;
    return a;
}

Awaiter NextFrame() {
    Awaiter a;
    a.what.kind = WaitKind::Frame;
    return a;
}

ConditionAwaiter Until(std::function<bool()> condition) { return ConditionAwaiter{std::move(condition)}; }

Awaiter Finished(RoutineId routine) {
    Awaiter a;
    a.what.kind = WaitKind::Routine;
    a.what.routineId = routine.value;
    return a;
}
}  // namespace Wait
