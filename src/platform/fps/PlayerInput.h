#pragma once
#include "platform/engine/Component.h"

// The player's input state of this frame, read once from the touch-input layer at the
// start of the player's update so every part of the player sees the same values.
// Buttons: "Fire", "Reload", "GunChange", "Zoom", "Jump", "Crouch", "Prone", "Sprint",
// "LeanLeft", "LeanRight", "Use", "Melee", "Grenade", "ToggleCamera"; axes "Horizontal",
// "Vertical" (movement, -1..1) and "Mouse X", "Mouse Y" (look, degrees-ish per frame).
class PlayerInput : public Component {
public:
    float moveX = 0, moveY = 0;  // strafe and forward, each clamped to -1..1
    float lookX = 0, lookY = 0;
    bool fireHold = false, firePress = false, fireRelease = false;
    bool reloadPress = false;
    bool gunChangePress = false;
    bool zoomPress = false, zoomHold = false;
    bool jumpPress = false, crouchPress = false, pronePress = false;
    bool sprintHold = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool usePress = false, meleePress = false, grenadeHold = false;
    bool toggleCameraDown = false, toggleCameraHold = false;
    // While false every value reads as released (the player is dead or in a cut-scene).
    bool inputEnabled = true;
    // The player's option, for the whole run: "Zoom" aims while held instead of toggling.
    static bool holdToZoom;

    void OnUpdate() override { Read(); }
    // Takes this frame's values now (the update does it; tests may call it directly).
    void Read();
};
