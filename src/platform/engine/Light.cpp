/*
 * Keeps the enabled lights in one shared list, ordered by when they were enabled. OnEnable adds a
 * light and stores its place in registration_, which OnDisable and the destructor use to remove
 * it.
 */
#include "platform/engine/Light.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

SNIPER_COMPONENT(Light)

namespace {
EnabledRegistry<Light, RegistryOrder::EnableOrder>& Registry() {
    static EnabledRegistry<Light, RegistryOrder::EnableOrder> registry;
    return registry;
}
}  // namespace

void Light::Fields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("ambientColor", ambientColor);
}

void Light::OnEnable() { Registry().Add(this, registration_); }
void Light::OnDisable() { Registry().Remove(registration_); }
Light::~Light() { Registry().Remove(registration_); }

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    const auto& lights = Registry().Items();
    // Enable order puts the earliest-enabled light in front; disabling it hands the role to the
    // next.
    return lights.empty() ? nullptr : lights.front();
}

const std::vector<Light*>& Light::AllEnabled() { return Registry().Items(); }
