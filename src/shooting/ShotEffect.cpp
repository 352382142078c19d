/*
 * Moves a spawned effect forward and deactivates its object once visibleTime has passed, counted
 * in unscaled time.
 */
#include "shooting/ShotEffect.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

SNIPER_COMPONENT(ShotEffect)

void ShotEffect::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("visibleTime", visibleTime);
}

// Restarts the count, so an effect that is enabled again gets its full time.
void ShotEffect::OnEnable() { shownFor_ = 0; }

void ShotEffect::OnUpdate() {
    const float dt = Time::unscaledDeltaTime();
    shownFor_ += dt;
    if (shownFor_ >= visibleTime) {
        gameObject()->SetActive(false);
        return;
    }
    Transform& t = transform();
    if (speed != 0) t.SetPosition(t.position() + t.forward() * (speed * dt));
}
