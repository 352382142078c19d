/*
 * Connects a component to the engine that runs it. Type name and handler lookups go through
 * ComponentRegistry by the object's dynamic type, while enabling, routines and delayed calls are
 * forwarded to the current Engine with this component as their owner. An Engine must therefore
 * exist before those calls are made.
 */
#include "platform/engine/Component.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

Component::~Component() = default;

const char* Component::TypeName() const {
    // typeid of the dereferenced object yields the most derived type, so a subclass must be
    // registered itself to be found.
    const ComponentRegistry::Entry* e = ComponentRegistry::ByType(typeid(*this));
    return e ? e->name.c_str() : "";
}

bool Component::CallHandler(std::string_view handler, const std::string& argument) {
    const ComponentRegistry::Entry* e = ComponentRegistry::ByType(typeid(*this));
    // False covers three cases: an unregistered type, a type without a handler table, and a name
    // the table does not take.
    return e && e->handlers && e->handlers->Invoke(*this, handler, argument);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    // Outside a scene there is nothing to call back, so only the flag is stored and activation
    // reads it later.
    if (!owner_ || !owner_->scene()) {
        enabled_ = enabled;
        return;
    }
    Engine::Get().SetEnabled(*this, enabled);
}

// Reports the delivered state, not the `enabled_` flag: an enabled component in an inactive object
// gives false.
bool Component::isActiveAndEnabled() const { return enabledState_; }

RoutineId Component::StartRoutine(const std::string& name, Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || destroying_)
        return {};  // inactive objects run no routines
    return Engine::Get().routines.Start(this, name, std::move(routine));
}

void Component::StopRoutine(const std::string& name) { Engine::Get().routines.Stop(this, name); }

void Component::StopAllRoutines() { Engine::Get().routines.Stop(this, ""); }

bool Component::IsRoutineRunning(const std::string& name) const {
    return Engine::Get().routines.IsRunning(this, name);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn, bool realTime) {
    Engine::Get().routines.Invoke(this, name, seconds, std::move(fn), realTime);
}

void Component::CancelInvoke(const std::string& name) { Engine::Get().routines.CancelInvoke(this, name); }

void Component::CancelAllInvokes() { Engine::Get().routines.CancelInvoke(this, ""); }

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Get().routines.IsInvoking(this, name);
}

Component* FirstComponentOn(GameObject* object, bool (*accepts)(const Component*)) {
    if (!object) return nullptr;
    // Components are tried in the order they were added, so the first match wins; those awaiting
    // destruction are passed over.
    for (const auto& c : object->Components())
        if (!c->destroying_ && accepts(c.get())) return c.get();
    return nullptr;
}
