#pragma once
#include <string>

#include "platform/engine/Component.h"

// Lets a panel authored apart from the gameplay scene (a template) call the live mission
// controller (the GameManager of a campaign mission, else a stand-alone level's
// GameController): a click on the button of this object calls its handler `handler`
// with `argument`; with autoClickAfter above 0 the same happens on its own that many game
// seconds after the object is shown (a panel that moves on by itself).
class GameManagerButton : public Component {
public:
    std::string handler;
    std::string argument;
    float autoClickAfter = 0;  // game seconds; 0 = only on a click

    void Fields(FieldVisitor& v) override;
    // Refuses a handler neither controller answers, or an argument it cannot read.
    void Check(const FieldProblem& problem) const override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Calls the handler on the live controller; warns when there is none.
    void Forward();
};
