#pragma once
#include <memory>
#include <unordered_map>

#include "platform/engine/Engine.h"

// One T per engine, made on first use. An engine's services must not outlive their
// users: everything that registers with a T unregisters when destroyed, so a T left
// behind by a destroyed engine is empty and safe to hand to a new engine that happens to
// reuse its address.
template <class T>
T& EngineLocal() {
    static std::unordered_map<const Engine*, std::unique_ptr<T>> perEngine;
    std::unique_ptr<T>& slot = perEngine[&Engine::Get()];
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}
