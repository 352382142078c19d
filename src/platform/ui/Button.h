#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/input/PointerHandler.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/ClickBinding.h"

class Image;

// A clickable widget. The host clicks it through the pointer (Input) or a script; game
// code adds click listeners. The renderer tints targetGraphic by CurrentColor().
class Button : public PointerHandler {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Image> targetGraphic;  // optional
    // Authored handlers, called in order before the run-time listeners.
    std::vector<ClickBinding> onClick;

    void Fields(FieldVisitor& v) override;

    ListenerId AddListener(std::function<void()> fn);
    // The listener is dropped once owner is destroyed (owner may be null: never dropped).
    ListenerId AddListener(Component* owner, std::function<void()> fn);
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t ListenerCount() const;

    // Notifies the listeners (a snapshot, see Signal) when the button is
    // interactable, enabled and active; returns whether it did.
    bool Click();
    bool IsClickable() const;

    // Tint for the current state; hovered is the host's knowledge of the pointer.
    Color CurrentColor(bool hovered) const;
    bool pressed() const { return pressed_; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnDisable() override;

private:
    Signal<> onClick_;
    bool pressed_ = false;
};
