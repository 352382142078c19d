#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnabledRegistry.h"
#include "platform/math/MathTypes.h"

// The scene's directional light: shines along its transform's forward. It also carries
// the scene's ambient colour, so a scene authors its lighting in one place.
class Light : public Component {
public:
    Color color{1, 0.96f, 0.84f, 1};
    float intensity = 1;  // multiplier of color, 0..8
    Color ambientColor{0.21f, 0.23f, 0.26f, 1};

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    Vec3 direction() const;
    // The earliest-enabled enabled light, or null (the renderer then uses ambient only).
    static Light* main();
    static const std::vector<Light*>& AllEnabled();

private:
    EnabledRegistry<Light, RegistryOrder::EnableOrder>::Handle registration_;
};
