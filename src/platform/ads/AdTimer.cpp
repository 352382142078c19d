#include "platform/ads/AdTimer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void AdTimer::After(float seconds, bool realTime, const Token& owner, std::function<void()> work) {
    if (!Engine::HasCurrent()) {
        Log::Warning("Ad network: no running engine, a delayed ad event was dropped.");
        return;
    }
    std::weak_ptr<const bool> weak = owner;
    // Not tied to a component: the SDKs live outside the scene, the token guards them.
    Engine::Get().routines.Invoke(
        nullptr, "AdNetwork", seconds < 0 ? 0 : seconds,
        [weak, work = std::move(work)] {
            if (!weak.expired()) work();
        },
        realTime);
}
