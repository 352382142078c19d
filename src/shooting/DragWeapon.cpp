/*
 * While the pointer is held, each frame's pointer movement becomes a turn about the object's
 * vertical axis.
 */
#include "shooting/DragWeapon.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"

SNIPER_COMPONENT(DragWeapon)

void DragWeapon::Fields(FieldVisitor& v) { v.Field("_sensitivity", _sensitivity); }

void DragWeapon::OnStart() {
    _sensitivity = 0.4f;
    _rotation = Vec3(0, 0, 0);
}

Vec3 DragWeapon::Pointer() {
    const Vec2 p = Input::pointerPosition();
    return Vec3(p.x, p.y, 0);
}

void DragWeapon::OnPointerDown() {
    _isRotating = true;
    _mouseReference = Pointer();
}

void DragWeapon::OnPointerUp() { _isRotating = false; }

void DragWeapon::OnUpdate() {
    if (!_isRotating) return;
    _mouseOffset = Pointer() - _mouseReference;
    // Moving 10 pixels right and 5 up at 0.4 gives -6 degrees.
    _rotation.y = -(_mouseOffset.x + _mouseOffset.y) * _sensitivity;
    transform().Rotate(_rotation);
    // Without this reset the whole drag would be applied again every frame.
    _mouseReference = Pointer();
}
