/*
 * Keeps the list of enabled cameras and converts between screen pixels and world space. Each
 * camera enters the registry in OnEnable and leaves it in OnDisable or its destructor, and main
 * and AllEnabled read that registry. The screen size is one value shared by all cameras, so a
 * change made through SetScreenSize affects the next conversion of each of them.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(Camera)

namespace {
// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialised.
EnabledRegistry<Camera, RegistryOrder::EnableOrder>& Registry() {
    static EnabledRegistry<Camera, RegistryOrder::EnableOrder> registry;
    return registry;
}
Vec2& Screen() {
    static Vec2 size{1280, 720};
    return size;
}
}  // namespace

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("depth", depth);
    v.Field("cullingMask", cullingMask);
    v.Field("clearFlags", clearFlags);
    v.Field("backgroundColor", backgroundColor);
    v.Field("fogStart", fogStart);
    v.Field("fogEnd", fogEnd);
}

void Camera::OnEnable() { Registry().Add(this, registration_); }
void Camera::OnDisable() { Registry().Remove(registration_); }
// Engine teardown skips OnDisable, so the pointer must leave the registry here; after a normal
// disable this second Remove does nothing.
Camera::~Camera() { Registry().Remove(registration_); }

bool Camera::DrawsLayer(int layer) const {
    if (layer < 0 || layer > 31) return false;
    // The cast makes the shift unsigned, so a mask of -1 has all 32 bits set. A mask of 5 (binary
    // 101) draws layers 0 and 2 but not 1.
    return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

float Camera::aspect() const {
    const Vec2 s = Screen();
    // The default 1280 x 720 gives about 1.78.
    return s.y > 0 ? s.x / s.y : 1;
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Vec2 s = Screen();
    return Math::ScreenPointToRay(screenPoint, transform().position(), transform().rotation(), fieldOfView,
                                  nearClipPlane, farClipPlane, s.x, s.y);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 s = Screen();
    return Math::WorldToScreenPoint(world, transform().position(), transform().rotation(), fieldOfView,
                                    nearClipPlane, farClipPlane, s.x, s.y);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    const Vec2 s = Screen();
    return Math::ScreenToWorldPoint(screenPoint, transform().position(), transform().rotation(), fieldOfView,
                                    nearClipPlane, farClipPlane, s.x, s.y);
}

Camera* Camera::main() {
    // Items are in enabling order, so with several tagged cameras the earliest enabled one wins,
    // and disabling it hands the role to the next.
    for (Camera* c : Registry().Items())
        if (c->gameObject()->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while walking it changes it
// underfoot.
const std::vector<Camera*>& Camera::AllEnabled() { return Registry().Items(); }

void Camera::SetScreenSize(float width, float height) {
    // A minimised window reports 0 x 0; keep the projection finite.
    Screen() = Vec2(width > 1 ? width : 1, height > 1 ? height : 1);
}

Vec2 Camera::ScreenSize() { return Screen(); }
