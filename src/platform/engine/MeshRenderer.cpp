/*
 * Tracks the enabled mesh renderers in one shared list, which AllEnabled exposes by reference, so
 * its contents change as renderers are enabled and disabled.
 */
#include "platform/engine/MeshRenderer.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(MeshRenderer)

namespace {
EnabledRegistry<MeshRenderer>& Registry() {
    static EnabledRegistry<MeshRenderer> registry;
    return registry;
}
}  // namespace

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("shape", shape);
    v.Field("material", material);
    v.Field("castShadows", castShadows);
    v.Field("cullBelow", cullBelow);
}

void MeshRenderer::OnEnable() { Registry().Add(this, registration_); }
void MeshRenderer::OnDisable() { Registry().Remove(registration_); }
// Removing here as well keeps a destroyed renderer from staying listed if OnDisable did not run.
MeshRenderer::~MeshRenderer() { Registry().Remove(registration_); }

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() { return Registry().Items(); }
