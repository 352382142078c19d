/*
 * Keeps one shared registry of enabled canvases and finds the canvas a widget belongs to. OnEnable
 * adds the canvas through registration_, and OnDisable and the destructor take it out by the same
 * handle.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(Canvas)

namespace {
EnabledRegistry<Canvas, RegistryOrder::EnableOrder>& Registry() {
    static EnabledRegistry<Canvas, RegistryOrder::EnableOrder> registry;
    return registry;
}
}  // namespace

void Canvas::Fields(FieldVisitor& v) { v.Field("sortOrder", sortOrder); }

void Canvas::OnEnable() { Registry().Add(this, registration_); }
void Canvas::OnDisable() { Registry().Remove(registration_); }
// Repeats the removal so that the registry never keeps a pointer to a destroyed canvas.
Canvas::~Canvas() { Registry().Remove(registration_); }

Canvas* Canvas::Of(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

bool Canvas::IsDrawn(const Component& widget) {
    if (!widget.isActiveAndEnabled()) return false;
    const Canvas* canvas = Of(*widget.gameObject());
    return canvas && canvas->isActiveAndEnabled();
}

const std::vector<Canvas*>& Canvas::AllEnabled() { return Registry().Items(); }
