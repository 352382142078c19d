#include "shooting/ScopeHandler.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/PlayerInput.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

SNIPER_COMPONENT(ScopeHandler)

Ref<ScopeHandler> ScopeHandler::ins;
bool ScopeHandler::toggleZoom = false;
bool ScopeHandler::temp = false;

void ScopeHandler::Fields(FieldVisitor& v) {
    v.Field("showScope", showScope);
    v.Field("scopeImage", scopeImage);
    v.Field("zoomSlider", zoomSlider);
    v.Field("wheelZoomSpeed", wheelZoomSpeed);
    v.Field("narrowestFov", narrowestFov);
    v.Field("reticleImage", reticleImage);
    v.Field("reticle", reticle);
}

void ScopeHandler::OnCreate() { ins = Ref<ScopeHandler>(this); }

void ScopeHandler::OnStart() {
    weaponComponent = Ref<WeaponBehavior>(gameObject()->GetComponent<WeaponBehavior>());
    sightsComponent = Ref<IronSights>(FindObjectOfType<IronSights>());
    WeapCameraObj = sightsComponent ? sightsComponent->WeapCameraObj : Ref<Camera>();
    if (!weaponComponent)
        Log::Warning("ScopeHandler on \"" + gameObject()->name +
                     "\": no WeaponBehavior on the same object; the zoom slider reaches no weapon");
}

// The overlay's slider and reticle are shared by every scoped weapon: the one in hand sets
// how far it zooms and what the scope shows.
void ScopeHandler::OnEnable() {
    if (zoomSlider && narrowestFov > 0) zoomSlider->minValue = narrowestFov;
    if (reticleImage && reticle) reticleImage->picture = reticle;
}

void ScopeHandler::OnUpdate() {
    if (sightsComponent && sightsComponent->reloading) {
        // Forced off every frame of the reload; `temp` keeps the last toggle.
        toggleZoom = false;
        SetUnzoomed();
    } else {
        ZoomFunc();
        WheelZoom();
    }
    // Comes last so that a toggle, wheel step or reset made above reaches the weapon in the same
    // frame.
    if (weaponComponent && zoomSlider) weaponComponent->zoomFOV = zoomSlider->value();
}

// In hold mode a flip is due whenever the button and toggleZoom disagree; otherwise only the frame
// of the press flips. With showScope off the flags stay as they are.
void ScopeHandler::ZoomFunc() {
    // Held: up exactly while the button is down (again after a reload dropped it).
    const bool flip =
        PlayerInput::holdToZoom ? Input::GetButton("Zoom") != toggleZoom : Input::GetButtonDown("Zoom");
    if (!showScope || !flip) return;
    toggleZoom = !toggleZoom;
    temp = toggleZoom;
    if (toggleZoom) {
        EnableWeaponCamera(false);
        ShowOverlay(true);
    } else {
        SetUnzoomed();
    }
}

// Desktop players zoom the scope with the wheel; wheel up narrows the view.
void ScopeHandler::WheelZoom() {
    if (!toggleZoom || !showScope || !zoomSlider) return;
    const float wheel = Input::GetAxis("Mouse Scroll Wheel");
    // At the default speed of 50, an axis reading of 0.1 takes 5 degrees off the slider's value.
    if (wheel != 0) zoomSlider->SetValue(zoomSlider->value() - wheel * wheelZoomSpeed);
}

void ScopeHandler::HideScope() {
    if (temp) ShowOverlay(false);
}

// With temp set only the overlay returns, since HideScope left the weapon camera alone.
void ScopeHandler::ShowScope() {
    if (temp)
        ShowOverlay(true);
    else
        SetUnzoomed();
}

// Leaves toggleZoom and temp untouched. During a reload it runs every frame, so the slider is
// written back to kResetFov each time.
void ScopeHandler::SetUnzoomed() {
    EnableWeaponCamera(true);
    ShowOverlay(false);
    if (zoomSlider) zoomSlider->SetValue(kResetFov);
}

void ScopeHandler::ShowOverlay(bool shown) {
    if (scopeImage) scopeImage->SetActive(shown);
}

void ScopeHandler::EnableWeaponCamera(bool enabled) {
    if (WeapCameraObj) WeapCameraObj->SetEnabled(enabled);
}
