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

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner;
        std::string name;
        uint64_t id;
        bool running = false;
        bool stopped = false;
    };
    struct Delayed {
        Component* owner;
        std::string name;
        double due;
        bool realTime;
        bool cancelled = false;
        std::function<void()> fn;
    };

    bool Ready(const WaitState& w) const;
    void Resume(size_t index);
    void Finish(Slot& slot);
    void Compact();

    std::vector<Slot> routines_;
    std::vector<Delayed> delayed_;
    std::vector<size_t> dueScratch_;  // reused each tick: no per-frame allocation
    uint64_t nextId_ = 1;
    int tickDepth_ = 0;
};
