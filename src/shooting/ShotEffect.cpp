/*
 * Runs the life of one shot effect, along one of two paths. With a visibleTime above zero,
 * OnUpdate moves, swells and fades it until the time is up, then deactivates the object. With
 * none, nothing runs out: the mark only waits, unseen, for a replay that was under way when it was
 * enabled. Both paths ask the bullet camera through Replaying, which is false when no camera
 * exists.
 */
#include "shooting/ShotEffect.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"
#include "platform/math/Math.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(ShotEffect)

void ShotEffect::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("visibleTime", visibleTime);
    v.Field("growTo", growTo);
    v.Field("fade", fade);
}

bool ShotEffect::Replaying() { return ShootBullet::ins && ShootBullet::ins->frozen(); }

void ShotEffect::OnEnable() {
    shownFor_ = 0;
    started_ = false;
    madeInFlight_ = Replaying();
    // Only the renderers go off. The object stays active so that OnUpdate can show them again.
    if (visibleTime <= 0 && madeInFlight_) ShowParts(false);
}

void ShotEffect::TakeParts() {
    parts_.clear();
    partAlpha_.clear();
    gameObject()->GetComponentsInChildren<MeshRenderer>(parts_, true);
    for (const MeshRenderer* part : parts_) partAlpha_.push_back(part->material.color.a);
}

void ShotEffect::OnUpdate() {
    if (visibleTime <= 0) {  // a lasting mark waits for the replayed bullet to land
        if (madeInFlight_ && !Replaying()) {
            madeInFlight_ = false;
            ShowParts(true);
        }
        return;
    }
    if (Replaying()) {
        gameObject()->SetActive(false);
        return;
    }
    Transform& t = transform();
    if (!started_) {  // its size is the one its spawner gave it, after spawning
        started_ = true;
        startScale_ = t.localScale();
        if (fade) TakeParts();
    }
    const float dt = Time::unscaledDeltaTime();
    shownFor_ += dt;
    // Checked before the share is taken, so share stays below 1 and no alpha turns negative.
    if (shownFor_ >= visibleTime) {
        gameObject()->SetActive(false);
        return;
    }
    const float share = shownFor_ / visibleTime;
    // With growTo 3, halfway through: 1 + 2 * 0.5 = 2 times the starting size.
    if (growTo != 1) t.SetLocalScale(startScale_ * (1 + (growTo - 1) * share));
    if (fade) Fade(share);
    if (speed != 0) t.SetPosition(t.position() + t.forward() * (speed * dt));
}

void ShotEffect::Fade(float share) {
    // Worked from the stored alpha, not the current one, so the fade does not compound: 0.8 at
    // share 0.25 gives 0.6.
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i]->material.color.a = partAlpha_[i] * (1 - share);
}

void ShotEffect::ShowParts(bool shown) {
    std::vector<MeshRenderer*> parts;
    gameObject()->GetComponentsInChildren<MeshRenderer>(parts, true);
    for (MeshRenderer* part : parts) part->SetEnabled(shown);
}
