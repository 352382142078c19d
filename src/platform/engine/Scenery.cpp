/*
 * Registers each scenery while it is enabled, in enabling order, so main() can return the first
 * one whose landscape is set and pass over those without.
 */
#include "platform/engine/Scenery.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(Scenery)

namespace {
EnabledRegistry<Scenery, RegistryOrder::EnableOrder>& Registry() {
    // Function-local, so it is built on first use, independent of static initialization order.
    static EnabledRegistry<Scenery, RegistryOrder::EnableOrder> registry;
    return registry;
}
}  // namespace

void Scenery::Fields(FieldVisitor& v) { v.Field("landscape", landscape); }

void Scenery::OnEnable() { Registry().Add(this, registration_); }
void Scenery::OnDisable() { Registry().Remove(registration_); }
Scenery::~Scenery() { Registry().Remove(registration_); }

const Scenery* Scenery::main() {
    for (const Scenery* s : Registry().Items())
        if (s->landscape) return s;
    return nullptr;
}
