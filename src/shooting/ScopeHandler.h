#pragma once
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Picture.h"

class Camera;
class Image;
class IronSights;
class Slider;
class WeaponBehavior;

// The sniper scope of one weapon, on the weapon object beside its WeaponBehavior.
// "Zoom" toggles (or, as the player chose, holds up) the full-screen overlay and hides the held weapon (its
// camera is switched off); the zoom slider's value is the weapon's zoomed field of view in degrees, written
// to the weapon every frame. While the scope is up the scroll wheel moves the slider as well (within the
// slider's range). Reloading drops the scope. The overlay's reticle is the one of this
// weapon's sight while it is in hand.
class ScopeHandler : public Component {
public:
    static constexpr float kResetFov = 100;  // slider value of the unzoomed state, degrees

    // The most recently created scope; the bullet camera hides and restores it.
    static Ref<ScopeHandler> ins;
    // Shared by every scoped weapon for the whole run (they survive switches and loads).
    static bool toggleZoom;  // the scope is up
    static bool temp;        // the scope state at the last toggle

    bool showScope = true;       // "Zoom" toggles the scope on this weapon
    Ref<GameObject> scopeImage;  // the overlay, shown and hidden as a whole
    Ref<Slider> zoomSlider;
    float wheelZoomSpeed = 50;  // degrees of field of view per scroll-wheel axis unit
    // The narrowest view this weapon's sight reaches, degrees; the slider is held to it while
    // this weapon is in hand (0: the slider's own range).
    float narrowestFov = 0;
    Ref<Image> reticleImage;           // the overlay's reticle, shared by every scoped weapon
    std::shared_ptr<Picture> reticle;  // this weapon's sight's (none: the overlay's own)

    // Links taken before the first frame.
    Ref<WeaponBehavior> weaponComponent;  // on this object
    Ref<IronSights> sightsComponent;      // the first one in the scene
    Ref<Camera> WeapCameraObj;            // the camera that draws the held weapon

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

    // Around the bullet camera: hide the overlay if the scope was up, then put it back
    // (or restore the unzoomed state when it was not).
    void HideScope();
    void ShowScope();

private:
    void ZoomFunc();
    void WheelZoom();
    void SetUnzoomed();
    void ShowOverlay(bool shown);
    void EnableWeaponCamera(bool enabled);
};
