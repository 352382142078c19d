#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnabledRegistry.h"
#include "platform/engine/Landscape.h"

// Render data: the landscape of the place a level is played in (sky, hills, terrain,
// props). Cameras that clear to the sky draw the earliest-enabled one.
class Scenery : public Component {
public:
    Asset<Landscape> landscape;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Scenery() override;

    // The earliest-enabled enabled scenery with a landscape, or null.
    static const Scenery* main();

private:
    EnabledRegistry<Scenery, RegistryOrder::EnableOrder>::Handle registration_;
};
