#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

class Component;

// Runs every component's timed routines and delayed calls, once per frame, in the order
// they were started. Owned by the Engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Starts a routine for `owner` and runs it up to its first wait.
    RoutineId Start(Component* owner, std::string name, Routine routine);
    // Stops the routines of `owner` with that name (all of them when name is empty).
    void Stop(Component* owner, const std::string& name);
    void StopAll(Component* owner);
    bool IsRunning(RoutineId id) const;
    bool IsRunning(const Component* owner, const std::string& name) const;

    // Delayed call: `fn` runs once after `seconds` of game time (real time if asked).
    void Invoke(Component* owner, std::string name, float seconds, std::function<void()> fn, bool realTime);
    // Cancels the pending delayed calls of `owner` with that name (all when name is empty).
    void CancelInvoke(Component* owner, const std::string& name);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Resumes every routine whose wait is over, then fires due delayed calls.
    void Tick();
    size_t RoutineCount() const { return routines_.size(); }

    // While on, every routine start and stop is logged as one line: game time, owner
    // (object and component), "start" or "stop", routine name. Off unless asked for.
    void SetTrace(bool on) { trace_ = on; }

private:
    struct Now {
        double game, real;
        uint64_t frame;
    };
    // What the per-frame check reads, kept apart from the rest so that checking
    // thousands of waiting routines walks one small array.
    struct Waiting {
        WaitFor what;
        uint64_t frame = 0;  // frame on which the wait began
        bool stopped = false;
    };
    struct Slot {
        Routine::Handle handle;
        Component* owner;
        const std::string* name;  // interned: routine names are a few literals, slots are many
        uint64_t id;
        bool running = false;
    };
    struct Delayed {
        Component* owner;
        std::string name;
        double due;
        bool realTime;
        bool cancelled = false;
        std::function<void()> fn;
    };

    static const std::string* Intern(std::string name);
    // The interned name, or null when no routine was ever started under it.
    static const std::string* FindInterned(const std::string& name);
    bool Ready(size_t index, const Now& now) const;
    void Resume(size_t index);
    void Finish(size_t index);
    void Compact();
    void Trace(const Slot& slot, const char* event) const;

    std::vector<Slot> routines_;
    std::vector<Waiting> waiting_;  // parallel to routines_
    std::vector<Delayed> delayed_;
    std::vector<size_t> dueScratch_;  // reused each tick: no per-frame allocation
    uint64_t nextId_ = 1;
    bool anyEnded_ = false;  // something to compact at the end of the tick
    bool trace_ = false;
};
