#pragma once
#include <string>

#include "platform/engine/Fields.h"

class GameObject;

// An authored click binding: calls the named handler of a component on a target object
// (see HandlerTable), e.g. {"target": {"object": "MainMenu"},
// "component": "MainMenu", "handler": "OnAdventureClick"}. `argument` is passed as is.
struct ClickBinding {
    Ref<GameObject> target;
    std::string component;  // registered component type name
    std::string handler;
    std::string argument;

    void Fields(FieldVisitor& v) {
        v.Field("target", target);
        v.Field("component", component);
        v.Field("handler", handler);
        v.Field("argument", argument);
    }
    // Refuses a component type or handler that does not exist, or an argument the handler
    // cannot read, so a misspelt binding stops the content check, not the click.
    void Check(const FieldProblem& problem) const;
    // Calls the handler; logs a warning naming what is missing when it cannot.
    void Invoke(const GameObject& source) const;
};
