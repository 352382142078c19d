/*
 * Turns a button click, or a timer started when the object is enabled, into a named handler call
 * on whichever mission controller is loaded. Both routes end in Forward, which looks the
 * controller up afresh and hands it the authored name and argument. Check tests that pair against
 * the handler tables in the same order, GameManager first.
 */
#include "gameplay/GameManagerButton.h"

#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

SNIPER_COMPONENT(GameManagerButton)

void GameManagerButton::Fields(FieldVisitor& v) {
    v.Field("handler", handler);
    v.Field("argument", argument);
    v.Field("autoClickAfter", autoClickAfter);
}

void GameManagerButton::Check(const FieldProblem& problem) const {
    const HandlerTable::Entry* entry = GameManager::Handlers().Find(handler);
    // A name found in both tables is checked against GameManager's entry alone.
    if (!entry) entry = GameController::Handlers().Find(handler);
    if (!entry)
        return problem("handler", "neither GameManager nor GameController has handler \"" + handler + "\"");
    HandlerTable::CheckArgument(*entry, argument, problem);
}

void GameManagerButton::OnCreate() {
    if (auto* button = gameObject()->GetComponent<Button>()) button->AddListener(this, [this] { Forward(); });
}

void GameManagerButton::OnEnable() {
    if (autoClickAfter > 0) Invoke("Forward", autoClickAfter, [this] { Forward(); });
}

// A panel hidden before its time is up must not call the handler; showing it again starts the full
// wait anew.
void GameManagerButton::OnDisable() { CancelInvoke("Forward"); }

// Found at the click, not kept: the panel may outlive one mission controller. A campaign
// mission has its GameManager; a stand-alone wave level its GameController.
void GameManagerButton::Forward() {
    CancelInvoke("Forward");  // a panel moves on once, by a tap or by itself
    Component* controller = FindObjectOfType<GameManager>();
    if (!controller) controller = FindObjectOfType<GameController>();
    if (!controller) {
        Log::Warning("GameManagerButton on '" + gameObject()->name +
                     "': no GameManager or GameController is loaded for handler '" + handler + "'.");
        return;
    }
    // With a GameManager loaded, GameController is not tried, even if GameManager lacks the
    // handler.
    if (!controller->CallHandler(handler, argument))
        Log::Warning("GameManagerButton on '" + gameObject()->name +
                     "': " + (dynamic_cast<GameManager*>(controller) ? "GameManager" : "GameController") +
                     " has no handler '" + handler + "'.");
}
