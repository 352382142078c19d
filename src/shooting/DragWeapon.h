#pragma once
#include "platform/input/PointerHandler.h"
#include "platform/math/MathTypes.h"

// Spins a previewed object about its own vertical axis while the pointer drags across it
// (the object needs a collider to be pressed). Right or up turns it one way, left or down
// the other; a diagonal adds both.
class DragWeapon : public PointerHandler {
public:
    float _sensitivity = 0.4f;  // degrees per pixel; set before the first frame
    Vec3 _mouseReference{0, 0, 0};
    Vec3 _mouseOffset{0, 0, 0};
    Vec3 _rotation{0, 0, 0};
    bool _isRotating = false;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    static Vec3 Pointer();
};
