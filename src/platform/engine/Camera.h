#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnabledRegistry.h"
#include "platform/math/MathTypes.h"

enum class CameraClearFlags { Skybox, Color, Depth, Nothing };
SNIPER_ENUM_NAMES(CameraClearFlags, "Skybox", "Color", "Depth", "Nothing")

// Render data for a view of the world; the desktop client draws every enabled camera in
// ascending depth. The camera looks along its transform's forward (+Z).
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    float depth = 0;             // draw order: lower first, higher on top
    int32_t cullingMask = -1;    // bit n set = draws layer n; -1 = every layer
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Distance fog towards the background colour, metres from the eye: none before
    // fogStart, full at fogEnd. A level sets it so the far edge of its ground fades out.
    float fogStart = 350;
    float fogEnd = 1000;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    bool DrawsLayer(int layer) const;
    float aspect() const;
    // Screen points are pixels from the bottom-left corner of the host's screen; z is the
    // depth in metres along the camera's forward axis.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

    // The earliest-enabled enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras in the order they were enabled (sort by depth to draw).
    static const std::vector<Camera*>& AllEnabled();

    // The host's drawable size in pixels (default 1280 x 720).
    static void SetScreenSize(float width, float height);
    static Vec2 ScreenSize();

private:
    EnabledRegistry<Camera, RegistryOrder::EnableOrder>::Handle registration_;
};
