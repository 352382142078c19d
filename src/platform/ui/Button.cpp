/*
 * Turns pointer events into clicks and picks the tint for the current state. Every click goes
 * through Click, which tests IsClickable, runs the authored onClick bindings and then notifies the
 * run-time listeners in onClick_. The pressed_ flag feeds CurrentColor but plays no part in
 * whether a click counts.
 */
#include "platform/ui/Button.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

SNIPER_COMPONENT(Button)

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("targetGraphic", targetGraphic);
    v.Field("onClick", onClick);
}

ListenerId Button::AddListener(std::function<void()> fn) { return onClick_.Add(std::move(fn)); }

ListenerId Button::AddListener(Component* owner, std::function<void()> fn) {
    return onClick_.Add(owner, std::move(fn));
}

bool Button::RemoveListener(ListenerId id) { return onClick_.Remove(id); }
void Button::RemoveAllListeners() { onClick_.RemoveAll(); }
size_t Button::ListenerCount() const { return onClick_.Count(); }

bool Button::IsClickable() const { return interactable && isActiveAndEnabled(); }

bool Button::Click() {
    if (!IsClickable()) return false;
    // Copied: a handler may destroy or respawn this very window.
    const std::vector<ClickBinding> bindings = onClick;
    for (const ClickBinding& b : bindings) b.Invoke(*gameObject());
    onClick_.Notify();
    return true;
}

Color Button::CurrentColor(bool hovered) const {
    // Disabled wins over pressed and pressed over hovered, so a held button under the pointer
    // shows pressedColor.
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    return hovered ? highlightedColor : normalColor;
}

void Button::OnPointerDown() { pressed_ = IsClickable(); }
void Button::OnPointerUp() { pressed_ = false; }
void Button::OnPointerClick() { Click(); }
// A pointer up may not reach a button disabled in mid-press; without this it could come back still
// tinted as pressed.
void Button::OnDisable() { pressed_ = false; }
