#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnabledRegistry.h"

class GameObject;

// Root of a widget tree. Its widgets are drawn while the canvas is enabled and active;
// canvases draw in ascending sortOrder (higher on top).
class Canvas : public Component {
public:
    int32_t sortOrder = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    // The nearest Canvas on the object or its ancestors, or null.
    static Canvas* Of(const GameObject& object);
    // True when a widget would be drawn: it is enabled and active in the hierarchy, and so
    // is its canvas.
    static bool IsDrawn(const Component& widget);
    // Enabled, active canvases in the order they were enabled (sort by sortOrder to draw).
    static const std::vector<Canvas*>& AllEnabled();

private:
    EnabledRegistry<Canvas, RegistryOrder::EnableOrder>::Handle registration_;
};
