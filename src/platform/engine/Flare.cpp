/*
 * Keeps one list of enabled flares for the whole process, which each flare joins and leaves
 * through its own handle, and declares and range-checks the authored fields.
 */
#include "platform/engine/Flare.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(Flare)

namespace {
EnabledRegistry<Flare>& Registry() {
    static EnabledRegistry<Flare> registry;
    return registry;
}
}  // namespace

void Flare::Fields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("size", size);
    v.Field("minScreen", minScreen);
    v.Field("towardEye", towardEye);
}

void Flare::Check(const FieldProblem& problem) const {
    // Written as a negation so that NaN is refused too; `size <= 0` would let it through.
    if (!(size > 0)) problem("size", "must be more than 0 metres");
    if (!(minScreen >= 0 && minScreen <= 1))
        problem("minScreen", "must be between 0 and 1 (of the view's height)");
}

void Flare::OnEnable() { Registry().Add(this, registration_); }
void Flare::OnDisable() { Registry().Remove(registration_); }
// A flare destroyed while still registered would otherwise leave a dangling pointer in the list.
Flare::~Flare() { Registry().Remove(registration_); }

const std::vector<Flare*>& Flare::AllEnabled() { return Registry().Items(); }
