#pragma once
#include <cstddef>

// A part of one engine's world that is not a scene object: the collision world, the
// navigation crowd, the input layer's state, the ad simulation. The engine makes each on
// first use (Engine::Service<T>()) and destroys it with itself, after its scenes, so a new
// engine starts every service afresh and nothing outlives the engine that used it.
class EngineService {
public:
    // Where a service runs in the frame's systems step: what moves objects comes before
    // what catches up with moved objects.
    enum class Stage { None, Move, Sync };

    EngineService() = default;
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;
    virtual ~EngineService() = default;

    virtual Stage StepStage() const { return Stage::None; }
    // Runs once a frame when StepStage() is not None (see Engine's frame).
    virtual void SystemsStep() {}

    // The engine's slot for service type T, numbered on first use.
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }

private:
    static size_t NextSlot();
};
