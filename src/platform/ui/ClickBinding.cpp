/*
 * Checks an authored handler binding against the registered types, and later carries it out on a
 * live object. Check needs only the names, not the target; Invoke searches the target's
 * components, and each way it can fail ends in a warning.
 */
#include "platform/ui/ClickBinding.h"

#include <cstring>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void ClickBinding::Check(const FieldProblem& problem) const {
    const ComponentRegistry::Entry* type = ComponentRegistry::ByName(component);
    if (!type) return problem("component", "unknown component type \"" + component + "\"");
    // A registered type may have no handler table; every handler name is then refused, with "none"
    // as the list.
    const HandlerTable::Entry* entry = type->handlers ? type->handlers->Find(handler) : nullptr;
    if (!entry)
        return problem("handler", component + " has no handler \"" + handler + "\" (its handlers: " +
                                      (type->handlers ? type->handlers->Names() : std::string("none")) + ")");
    HandlerTable::CheckArgument(*entry, argument, problem);
}

void ClickBinding::Invoke(const GameObject& source) const {
    GameObject* object = target.Get();
    if (!object) {
        Log::Warning("Handler binding on '" + source.name + "': the target of handler '" + handler +
                     "' is gone.");
        return;
    }
    for (const auto& c : object->Components()) {
        // The first component of this type decides: if it lacks the handler, later ones of the
        // same type are not tried.
        if (component != c->TypeName()) continue;
        if (c->CallHandler(handler, argument)) return;
        Log::Warning("Handler binding on '" + source.name + "': " + component + " on '" + object->name +
                     "' has no handler '" + handler + "'.");
        return;
    }
    Log::Warning("Handler binding on '" + source.name + "': no " + component + " on '" + object->name +
                 "' for handler '" + handler + "'.");
}
