#pragma once
#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

// Base of components that react to the pointer (widgets and 3D objects alike). The host
// finds the object under the pointer and reports it to Input, which calls these on the
// nearest object, that object or an ancestor, with an enabled, active handler.
class PointerHandler : public Component {
public:
    // The pointer went down over this object.
    virtual void OnPointerDown() {}
    // The pointer that went down over this object went up (wherever it is now).
    virtual void OnPointerUp() {}
    // The pointer went down and up over this object.
    virtual void OnPointerClick() {}
    // The pointer that went down over this object moved by delta screen pixels.
    virtual void OnDrag(Vec2 delta) { (void)delta; }

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
};
