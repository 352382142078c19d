#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        if (s.handle) s.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = nextId_++;
    routines_.push_back(Slot{h, owner, std::move(name), id});
    Resume(routines_.size() - 1);
    return RoutineId{id};
}

void RoutineScheduler::Resume(size_t index) {
    // The vector may grow while the routine runs (it may start others): re-index after.
    routines_[index].running = true;
    Routine::Handle h = routines_[index].handle;
    h.promise().wait = WaitState{};
    h.resume();
    Slot& slot = routines_[index];
    slot.running = false;
    if (h.promise().exception) {
        try {
            std::rethrow_exception(h.promise().exception);
        } catch (const std::exception& e) {
            Log::Warning("Routine '" + slot.name + "' of " + (slot.owner ? slot.owner->gameObject()->name : "?") +
                         " ended with an error: " + e.what());
        }
        slot.stopped = true;
    }
    if (h.done()) slot.stopped = true;
    if (slot.stopped) Finish(slot);
}

void RoutineScheduler::Finish(Slot& slot) {
    slot.stopped = true;
    if (slot.running || !slot.handle) return;  // destroyed once its resume returns
    slot.handle.destroy();
    slot.handle = {};
}

void RoutineScheduler::Stop(Component* owner, const std::string& name) {
    for (auto& s : routines_)
        if (s.owner == owner && !s.stopped && (name.empty() || s.name == name)) Finish(s);
}

void RoutineScheduler::StopAll(Component* owner) {
    Stop(owner, "");
    for (auto& d : delayed_)
        if (d.owner == owner) d.cancelled = true;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& s : routines_)
        if (s.id == id.value) return !s.stopped;
    return false;
}

bool RoutineScheduler::IsRunning(const Component* owner, const std::string& name) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const Slot& s) { return s.owner == owner && !s.stopped && s.name == name; });
}

void RoutineScheduler::Invoke(Component* owner, std::string name, float seconds, std::function<void()> fn,
                              bool realTime) {
    double now = realTime ? Time::realtimeAsDouble() : Time::timeAsDouble();
    delayed_.push_back(Delayed{owner, std::move(name), now + seconds, realTime, false, std::move(fn)});
}

void RoutineScheduler::CancelInvoke(Component* owner, const std::string& name) {
    for (auto& d : delayed_)
        if (d.owner == owner && (name.empty() || d.name == name)) d.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return d.owner == owner && !d.cancelled && (name.empty() || d.name == name);
    });
}

bool RoutineScheduler::Ready(const WaitState& w) const {
    switch (w.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::Frame:
            return Time::frameCount() > w.frame;
        case WaitKind::GameSeconds:
            return Time::timeAsDouble() >= w.until;
        case WaitKind::RealSeconds:
            return Time::realtimeAsDouble() >= w.until;
        case WaitKind::Condition:
            return Time::frameCount() > w.frame && w.condition();
        case WaitKind::Routine:
            return !IsRunning(RoutineId{w.routineId});
    }
    return true;
}

void RoutineScheduler::Tick() {
    ++tickDepth_;
    // Routines started during this pass ran up to their first wait already; only those
    // that existed when the pass began are considered.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped || !Ready(routines_[i].handle.promise().wait)) continue;
        Resume(i);
    }
    // Delayed calls: fire in order of due time; calls added while firing wait for the next tick.
    const size_t dcount = delayed_.size();
    std::vector<size_t>& due = dueScratch_;
    due.clear();
    for (size_t i = 0; i < dcount; ++i) {
        const Delayed& d = delayed_[i];
        double now = d.realTime ? Time::realtimeAsDouble() : Time::timeAsDouble();
        if (!d.cancelled && now >= d.due) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) { return delayed_[a].due < delayed_[b].due; });
    for (size_t i : due) {
        if (delayed_[i].cancelled) continue;
        delayed_[i].cancelled = true;
        auto fn = std::move(delayed_[i].fn);
        fn();
    }
    --tickDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const Slot& s) { return s.stopped && !s.running && !s.handle; });
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}
