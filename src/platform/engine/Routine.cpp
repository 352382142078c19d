#include "platform/engine/Routine.h"

#include "platform/engine/Time.h"

namespace Wait {
void Awaiter::await_suspend(Routine::Handle h) noexcept {
    WaitState& wait = h.promise().wait;
    wait.kind = kind;
    wait.frame = Time::frameCount();
    if (kind == WaitKind::Routine)
        wait.routineId = routineId;
    else
        wait.until = until;
    wait.condition = nullptr;
}

void ConditionAwaiter::await_suspend(Routine::Handle h) noexcept {
    WaitState& wait = h.promise().wait;
    wait.kind = WaitKind::Condition;
    wait.frame = Time::frameCount();
    wait.condition = &condition;
}

Awaiter Seconds(float seconds) {
    Awaiter a;
    a.kind = WaitKind::GameSeconds;
    a.until = Time::timeAsDouble() + seconds;
    return a;
}

Awaiter RealSeconds(float seconds) {
    Awaiter a;
    a.kind = WaitKind::RealSeconds;
    a.until = Time::realtimeAsDouble() + seconds;
    return a;
}

Awaiter NextFrame() {
    Awaiter a;
    a.kind = WaitKind::Frame;
    return a;
}

ConditionAwaiter Until(std::function<bool()> condition) { return ConditionAwaiter{std::move(condition)}; }

Awaiter Finished(RoutineId routine) {
    Awaiter a;
    a.kind = WaitKind::Routine;
    a.routineId = routine.value;
    return a;
}
}  // namespace Wait
