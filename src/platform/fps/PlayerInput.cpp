/*
 * Copies the named buttons and axes into plain fields once per update, for the other player
 * components to read. With inputEnabled off, Read clears the fields instead, so those components
 * need no check of their own.
 */
#include "platform/fps/PlayerInput.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(PlayerInput)

bool PlayerInput::holdToZoom = false;

void PlayerInput::Read() {
    if (!inputEnabled) {
        // Cleared rather than left alone: a fire button held at the moment of death would
        // otherwise stay held.
        fireHold = firePress = fireRelease = reloadPress = gunChangePress = zoomPress = zoomHold = false;
        jumpPress = crouchPress = pronePress = sprintHold = leanLeftHold = leanRightHold = false;
        usePress = meleePress = grenadeHold = toggleCameraDown = toggleCameraHold = false;
        // With no movement the walker stops, though it still falls.
        moveX = moveY = lookX = lookY = 0;
        return;
    }
    moveX = Math::Clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    moveY = Math::Clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
    // Look is not clamped, so a fast swipe turns by its full amount.
    lookX = Input::GetAxis("Mouse X");
    lookY = Input::GetAxis("Mouse Y");
    fireHold = Input::GetButton("Fire");
    firePress = Input::GetButtonDown("Fire");
    fireRelease = Input::GetButtonUp("Fire");
    reloadPress = Input::GetButtonDown("Reload");
    gunChangePress = Input::GetButtonDown("GunChange");
    // Both forms are needed: PlayerCharacter toggles on the press, or follows the hold when
    // holdToZoom is set.
    zoomPress = Input::GetButtonDown("Zoom");
    zoomHold = Input::GetButton("Zoom");
    jumpPress = Input::GetButtonDown("Jump");
    crouchPress = Input::GetButtonDown("Crouch");
    pronePress = Input::GetButtonDown("Prone");
    sprintHold = Input::GetButton("Sprint");
    leanLeftHold = Input::GetButton("LeanLeft");
    leanRightHold = Input::GetButton("LeanRight");
    usePress = Input::GetButtonDown("Use");
    meleePress = Input::GetButtonDown("Melee");
    grenadeHold = Input::GetButton("Grenade");
    toggleCameraDown = Input::GetButtonDown("ToggleCamera");
    toggleCameraHold = Input::GetButton("ToggleCamera");
}
