/*
 * Drives coroutines and delayed calls from a per-frame pass. Start takes over a coroutine and
 * resumes it at once; after each resume its wait is copied from the promise into waiting_, which
 * Tick polls to decide what to resume next. Stopping, finishing and cancelling only set flags and
 * free coroutine frames, while the entries stay in place until Compact runs at the end of Tick.
 * Indices therefore hold throughout a pass, even when a routine or callback starts, stops or
 * cancels others. routines_ and waiting_ must keep the same length and order.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <unordered_set>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {
// Node-based, so the interned strings never move.
std::unordered_set<std::string>& RoutineNames() {
    static std::unordered_set<std::string> names;
    return names;
}
}  // namespace

// Equal names yield the same pointer, because insert returns the existing element for a duplicate.
// Nothing erases names, so slots can compare names by address.
const std::string* RoutineScheduler::Intern(std::string name) {
    return &*RoutineNames().insert(std::move(name)).first;
}

// Looks up without inserting, so asking about unknown names does not grow the set.
const std::string* RoutineScheduler::FindInterned(const std::string& name) {
    auto it = RoutineNames().find(name);
    return it == RoutineNames().end() ? nullptr : &*it;
}

RoutineScheduler::~RoutineScheduler() {
    // Finish nulls the handle it destroys, so only coroutines that are still suspended are
    // destroyed here.
    for (auto& s : routines_)
        if (s.handle) s.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    // An empty Routine gives id 0, which no started routine has since ids count from 1.
    if (!h) return {};
    uint64_t id = nextId_++;
    Slot slot;
    slot.handle = h;
    slot.owner = owner;
    slot.name = Intern(std::move(name));
    slot.id = id;
    if (trace_) Trace(slot, "start");
    routines_.push_back(std::move(slot));
    waiting_.emplace_back();
    // Both arrays need their entry before this call, as the routine may start or stop others while
    // it runs. It may also finish here, in which case the returned id already reads as not
    // running.
    Resume(routines_.size() - 1);
    return RoutineId{id};
}

void RoutineScheduler::Resume(size_t index) {
    // The vectors may grow while the routine runs (it may start others): index again after.
    routines_[index].running = true;
    // The handle is copied because a reallocation of routines_ during resume would invalidate a
    // reference to the slot, while the coroutine frame itself does not move.
    Routine::Handle h = routines_[index].handle;
    // Clears the previous wait, so a stale deadline or condition pointer is not read again after
    // this resume.
    h.promise().wait = WaitState{};
    h.resume();
    Slot& slot = routines_[index];
    slot.running = false;
    // The stopped flag covers a routine that was stopped during its own resume: Finish could not
    // destroy it then, so it is destroyed now.
    bool ended = h.done() || waiting_[index].stopped;
    // The promise caught the exception, so it ends this routine with a warning and does not unwind
    // through Tick into the other routines.
    if (h.promise().exception) {
        try {
            std::rethrow_exception(h.promise().exception);
        } catch (const std::exception& e) {
            Log::Warning("Routine '" + *slot.name + "' of " +
                         (slot.owner ? slot.owner->gameObject()->name : "?") +
                         " ended with an error: " + e.what());
        } catch (...) {
            Log::Warning("Routine '" + *slot.name + "' ended with an unknown error.");
        }
        ended = true;
    }
    if (ended) {
        Finish(index);
        return;
    }
    const WaitState& w = h.promise().wait;
    // The condition pointer is not copied; Ready fetches it from the promise when the wait is a
    // Condition.
    waiting_[index].what = w.what;
    waiting_[index].frame = w.frame;
}

void RoutineScheduler::Finish(size_t index) {
    Slot& slot = routines_[index];
    // A routine stopped while it runs comes here again once its resume returns.
    if (trace_ && !waiting_[index].stopped) Trace(slot, "stop");
    waiting_[index].stopped = true;
    anyEnded_ = true;
    // Destroying a coroutine that is executing is undefined behaviour, so a running one is only
    // flagged.
    if (slot.running || !slot.handle) return;  // destroyed once its resume returns
    slot.handle.destroy();
    slot.handle = {};
}

void RoutineScheduler::Trace(const Slot& slot, const char* event) const {
    // The object is quoted (names may hold spaces, "NPC Manager") and numbered, since
    // the characters of one wave share a name.
    const GameObject* object = slot.owner ? slot.owner->gameObject() : nullptr;
    const char* type = slot.owner ? slot.owner->TypeName() : "";
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", Time::timeAsDouble());
    Log::Info(std::string("routine ") + time + " '" + (object ? object->name : "?") + "' #" +
              std::to_string(object ? object->InstanceId() : 0) + " " + (*type ? type : "?") + " " + event +
              " " + (slot.name->empty() ? "(unnamed)" : *slot.name));
}

void RoutineScheduler::Stop(Component* owner, const std::string& name) {
    // An empty name leaves interned null, which the loop takes as a match for every routine of the
    // owner.
    const std::string* interned = name.empty() ? nullptr : FindInterned(name);
    if (!name.empty() && !interned) return;  // never started under that name
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner == owner && !waiting_[i].stopped &&
            (!interned || routines_[i].name == interned))
            Finish(i);
}

void RoutineScheduler::StopAll(Component* owner) {
    Stop(owner, "");
    // Entries are flagged, not erased, since this may be called from a delayed call while Tick
    // holds indices into delayed_.
    for (auto& d : delayed_)
        if (d.owner == owner) d.cancelled = anyEnded_ = true;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].id == id.value) return !waiting_[i].stopped;
    // An id whose slot was already compacted away counts as not running, the same as a stopped
    // one.
    return false;
}

bool RoutineScheduler::IsRunning(const Component* owner, const std::string& name) const {
    const std::string* interned = FindInterned(name);
    for (size_t i = 0; interned && i < routines_.size(); ++i)
        if (routines_[i].owner == owner && !waiting_[i].stopped && routines_[i].name == interned) return true;
    return false;
}

void RoutineScheduler::Invoke(Component* owner, std::string name, float seconds, std::function<void()> fn,
                              bool realTime) {
    // The due time is absolute on the chosen clock, and realTime is kept so Tick compares it with
    // that same clock.
    double now = realTime ? Time::realtimeAsDouble() : Time::timeAsDouble();
    delayed_.push_back(Delayed{owner, std::move(name), now + seconds, realTime, false, std::move(fn)});
}

void RoutineScheduler::CancelInvoke(Component* owner, const std::string& name) {
    for (auto& d : delayed_)
        if (d.owner == owner && (name.empty() || d.name == name)) d.cancelled = anyEnded_ = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return d.owner == owner && !d.cancelled && (name.empty() || d.name == name);
    });
}

bool RoutineScheduler::Ready(size_t index, const Now& now) const {
    const Waiting& w = waiting_[index];
    switch (w.what.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::Frame:
            // A wait begun on frame 10 is over from frame 11.
            return now.frame > w.frame;
        case WaitKind::GameSeconds:
            // There is no frame check here, so a wait of 0 seconds is already over at the next
            // poll, even within the same frame.
            return now.game >= w.what.until;
        case WaitKind::RealSeconds:
            return now.real >= w.what.until;
        case WaitKind::Condition:
            // The frame test comes first, so the condition is not called on the frame the wait
            // began.
            return now.frame > w.frame && (*routines_[index].handle.promise().wait.condition)();
        case WaitKind::Routine:
            // Polling follows slot order: if the awaited routine sits earlier and ends in this
            // pass, the waiter resumes in the same tick, otherwise in the next one.
            return !IsRunning(RoutineId{w.what.routineId});
    }
    return true;
}

void RoutineScheduler::Tick() {
    const Now now{Time::timeAsDouble(), Time::realtimeAsDouble(), Time::frameCount()};
    // Routines started during this pass ran up to their first wait already; only those
    // that existed when the pass began are considered.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // The flag is read at each step because a routine resumed earlier in this pass may have
        // stopped this one.
        if (waiting_[i].stopped || !Ready(i, now)) continue;
        Resume(i);
    }
    // Delayed calls fire in order of due time; calls added while firing wait for the next tick.
    std::vector<size_t>& due = dueScratch_;
    due.clear();
    for (size_t i = 0; i < delayed_.size(); ++i) {
        const Delayed& d = delayed_[i];
        if (!d.cancelled && (d.realTime ? now.real : now.game) >= d.due) due.push_back(i);
    }
    // With calls due at 1.2 and 1.0 and a clock at 1.3, the one due at 1.0 fires first; the stable
    // sort keeps equal times in the order they were added.
    std::stable_sort(due.begin(), due.end(),
                     [&](size_t a, size_t b) { return delayed_[a].due < delayed_[b].due; });
    for (size_t i : due) {
        // An earlier callback in this loop may have cancelled this one.
        if (delayed_[i].cancelled) continue;
        // Marked before the call, so IsInvoking is already false inside the callback and it cannot
        // fire twice.
        delayed_[i].cancelled = anyEnded_ = true;
        // Moved to a local because the callback may call Invoke, and growing delayed_ would
        // relocate the function while it runs.
        auto fn = std::move(delayed_[i].fn);
        fn();
    }
    if (anyEnded_) Compact();
}

// Closes gaps while keeping start order: with A ended in [A, B, C], B moves to 0, C to 1, and both
// arrays shrink to 2. Slots hold plain handles, so dropping the leftover tail destroys no
// coroutine.
void RoutineScheduler::Compact() {
    anyEnded_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (waiting_[i].stopped && !routines_[i].running && !routines_[i].handle) continue;
        if (kept != i) {
            routines_[kept] = std::move(routines_[i]);
            waiting_[kept] = waiting_[i];
        }
        ++kept;
    }
    routines_.resize(kept);
    waiting_.resize(kept);
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}
