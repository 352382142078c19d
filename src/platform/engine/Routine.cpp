#include "platform/engine/Routine.h"

#include "platform/engine/Time.h"

namespace Wait {
void Awaiter::await_suspend(Routine::Handle h) noexcept {
    state.frame = Time::frameCount();
    h.promise().wait = std::move(state);
}

Awaiter Seconds(float seconds) {
    Awaiter a;
    a.state.kind = WaitKind::GameSeconds;
    a.state.until = Time::timeAsDouble() + seconds;
    return a;
}

Awaiter RealSeconds(float seconds) {
    Awaiter a;
    a.state.kind = WaitKind::RealSeconds;
    a.state.until = Time::realtimeAsDouble() + seconds;
    return a;
}

Awaiter NextFrame() {
    Awaiter a;
    a.state.kind = WaitKind::Frame;
    return a;
}

Awaiter Until(std::function<bool()> condition) {
    Awaiter a;
    a.state.kind = WaitKind::Condition;
    a.state.condition = std::move(condition);
    return a;
}

Awaiter Finished(RoutineId routine) {
    Awaiter a;
    a.state.kind = WaitKind::Routine;
    a.state.routineId = routine.value;
    return a;
}
}  // namespace Wait
