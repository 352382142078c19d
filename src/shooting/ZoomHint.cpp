/*
 * Hides the caption on the first frame the wheel axis is not zero, and whenever it is enabled
 * after that.
 */
#include "shooting/ZoomHint.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

SNIPER_COMPONENT(ZoomHint)

bool& ZoomHint::learned() {
    // Static, so it outlives the scene's objects.
    static bool value = false;
    return value;
}

void ZoomHint::OnEnable() {
    if (learned()) gameObject()->SetActive(false);
}

void ZoomHint::OnUpdate() {
    if (Input::GetAxis(kAxis) == 0) return;
    learned() = true;
    gameObject()->SetActive(false);
}
