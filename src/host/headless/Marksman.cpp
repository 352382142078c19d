#include "host/headless/Marksman.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"
#include "shooting/ScopeHandler.h"
#include "shooting/ScopeSway.h"

namespace {

constexpr float kLookEvery = 0.2f;     // game seconds between looks over the enemies
constexpr float kKeepTarget = 15;      // metres of distance a held target is worth
constexpr float kTapGap = 0.4f;        // game seconds between presses of one control
constexpr float kScopeField = 8;       // metres across the scope's view at the target
constexpr float kHeadAimFrom = 0.5f;   // skill from which the head is the aim point
constexpr float kMaxWobble = 0.6f;     // metres of hand wobble at skill 0, on a target filling the scope
constexpr float kExactRadius = 0.06f;  // metres of aim error a skill-1 shot allows
constexpr float kDrillHoldFire = 35;   // metres: while drilling, only nearer enemies are shot
constexpr float kDrillFor = 1;         // game seconds a drill request holds the fire

float Degrees(float radians) { return radians * Math::kRad2Deg; }

// Heading and elevation of a unit vector, in degrees; a turn about +Y raises the heading.
float Heading(Vec3 v) { return Degrees(std::atan2(v.x, v.z)); }
float Elevation(Vec3 v) { return Degrees(std::asin(Math::Clamp(v.y, -1.0f, 1.0f))); }

float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0 ? degrees + 360.0f : degrees) - 180.0f;
}

}  // namespace

Marksman::Marksman(float skill, double lateStart, std::mt19937& random)
    : skill_(skill), lateStart_(lateStart), random_(random) {}

void Marksman::Begin(PlayerCharacter* player) {
    player_ = Ref<PlayerCharacter>(player);
    GameObject* view = player->viewCamera.Get();
    look_ = Ref<MouseLook>(view ? view->GetComponentInParent<MouseLook>()
                                : player->gameObject()->GetComponentInChildren<MouseLook>());
    registry_ = Ref<NpcRegistry>(NpcRegistry::Find());
    tally_ = {};
    lastShotTime_ = player->lastShot().time;
    lastHitPoints_ = player->hitPoints;
    firstWaveAt_ = -1;
    nextLook_ = nextTap_ = 0;
    target_ = nullptr;
    current_ = {};
    // Nothing seen yet: the last try's enemies must not stand in for this one's.
    living_ = 0;
    nearest_ = INFINITY;
    std::uniform_real_distribution<float> phase(0, 2 * std::numbers::pi_v<float>);
    for (float& p : wobblePhase_) p = phase(random_);
}

void Marksman::End() {
    if (fireHeld_) Input::SetButton("Fire", false);
    if (breathHeld_) Input::SetButton("HoldBreath", false);
    breathHeld_ = wantBreath_ = false;
    if (!tapped_.empty()) Input::SetButton(tapped_, false);
    fireHeld_ = false;
    tapped_.clear();
    practise_.clear();
    drillUntil_ = 0;
    target_ = nullptr;
    player_ = nullptr;
}

void Marksman::Frame() {
    // Presses last one frame: the edge is seen, then the control is let go.
    if (!tapped_.empty()) Input::SetButton(tapped_, false);
    if (fireHeld_) Input::SetButton("Fire", false);
    tapped_.clear();
    fireHeld_ = false;
    wantBreath_ = false;
    Act();
    if (wantBreath_ != breathHeld_) Input::SetButton("HoldBreath", wantBreath_);
    breathHeld_ = wantBreath_;
}

void Marksman::Act() {
    PlayerCharacter* player = player_.Get();
    if (!player) return;
    TallyFrame();
    if (player->dead()) return;
    const float now = Time::time();
    if (now >= nextLook_) Look(now);
    if (Idle(now)) return;
    if (!practise_.empty()) UseControl(std::exchange(practise_, std::string()));
    // A player doing the drill lets far enemies come on a little.
    if (now < drillUntil_ && nearest_ > kDrillHoldFire) return;
    Housekeeping(now);
    if (!target_) return;
    const Vec3 origin = ShotView()->position();
    const Vec3 aim = AimPoint(now);
    Turn(origin, aim);
    Scope(Math::Distance(origin, aim), now);
    wantBreath_ = ScopeHandler::toggleZoom && WantsBreath();
    Trigger(origin, aim, now);
}

void Marksman::TallyFrame() {
    PlayerCharacter& player = *player_;
    if (const ShotInfo& shot = player.lastShot(); shot.time != lastShotTime_) {
        lastShotTime_ = shot.time;
        ++tally_.shots;
        GameObject* struck = shot.hitObject.Get();
        if (shot.hit && struck && struck->GetComponentInParent<CharacterDamage>()) {
            ++tally_.hits;
            if (shot.headShot) ++tally_.headShots;
        }
    }
    if (player.hitPoints < lastHitPoints_) tally_.damageTaken += lastHitPoints_ - player.hitPoints;
    lastHitPoints_ = player.hitPoints;
}

// An idle player never acts; a late one waits out its delay after the first wave.
bool Marksman::Idle(float now) {
    if (skill_ <= 0) return true;
    if (firstWaveAt_ < 0 && living_ > 0) firstWaveAt_ = now;
    return firstWaveAt_ < 0 || now < firstWaveAt_ + lateStart_;
}

void Marksman::Look(float now) {
    nextLook_ = now + kLookEvery;
    if (!registry_) registry_ = Ref<NpcRegistry>(NpcRegistry::Find());
    living_ = 0;
    nearest_ = INFINITY;
    target_ = nullptr;
    if (!registry_) return;
    const bool aiming = !Idle(now);
    const Vec3 origin = ShotView()->position();
    const Vec3 post = player_->transform().position();
    WeaponBehavior* weapon = Weapon();
    const float reach = weapon ? weapon->range : INFINITY;
    outOfReach_ = false;
    CharacterDamage* best = nullptr;
    Collider *bestHead = nullptr, *bestChest = nullptr;
    bool bestHeadInSight = false;
    float bestScore = INFINITY;
    for (const NpcRegistry::Entry& entry : registry_->Npcs) {
        NpcBrain* brain = entry.Get();
        if (!brain) continue;
        GameObject* enemy = brain->BrainComponent().gameObject();
        auto* body = enemy->GetComponent<CharacterDamage>();
        if (!body || body->dead()) continue;
        ++living_;
        const float distance = Math::Distance(post, enemy->transform().position());
        nearest_ = std::min(nearest_, distance);
        const float score = distance - (body == current_.body.Get() ? kKeepTarget : 0);
        if (!aiming || score >= bestScore) continue;
        colliders_.clear();
        enemy->GetComponentsInChildren<Collider>(colliders_);
        Collider *head = nullptr, *chest = nullptr;
        for (Collider* c : colliders_) {
            if (c->isTrigger) continue;
            if (c->gameObject()->CompareTag(WeaponBehavior::kHeadTag))
                head = head ? head : c;
            else
                chest = chest ? chest : c;
        }
        const bool headInSight = head && InSight(origin, head, body);
        if (!headInSight && !(chest && InSight(origin, chest, body))) continue;
        if (Math::Distance(origin, (headInSight ? head : chest)->bounds().center()) > reach) {
            outOfReach_ = true;
            continue;
        }
        best = body;
        bestHead = head;
        bestChest = chest;
        bestHeadInSight = headInSight;
        bestScore = score;
    }
    if (!best) return;
    if (best != current_.body.Get()) {
        current_ = {};
        current_.body = Ref<CharacterDamage>(best);
        current_.seenAt = now;
        current_.lastPoint = (bestHeadInSight ? bestHead : bestChest)->bounds().center();
    }
    current_.head = Ref<Collider>(bestHead);
    current_.chest = Ref<Collider>(bestChest);
    current_.headInSight = bestHeadInSight;
    target_ = &current_;
}

bool Marksman::InSight(Vec3 origin, Collider* collider, CharacterDamage* body) {
    const Vec3 to = collider->bounds().center() - origin;
    const float distance = glm::length(to);
    WeaponBehavior* weapon = Weapon();
    if (distance < 0.01f) return false;
    RaycastHit hit;
    const uint32_t mask = weapon ? static_cast<uint32_t>(weapon->shotMask) : ~0u;
    if (!player_->CastPastBody(origin, to / distance, distance + 0.5f, mask, hit) || !hit.collider)
        return false;
    if (collider->gameObject()->CompareTag(WeaponBehavior::kHeadTag)) return hit.collider == collider;
    return hit.collider->gameObject()->GetComponentInParent<CharacterDamage>() == body;
}

// The view the weapon's ray leaves from, chosen as the weapon chooses it.
Transform* Marksman::ShotView() const {
    PlayerCharacter& player = *player_;
    WeaponBehavior* weapon = Weapon();
    if (player.zoomed && weapon && weapon->scopeView) return &weapon->scopeView->transform();
    if (player.viewCamera) return &player.viewCamera->transform();
    return &player.transform();
}

WeaponBehavior* Marksman::Weapon() const {
    PlayerWeapons* weapons = player_ ? player_->Weapons() : nullptr;
    return weapons ? weapons->CurrentWeaponBehavior() : nullptr;
}

// The head when it shows and the hand is steady enough, else the chest; led by the
// target's motion over a frame, with the hand's wobble on top.
Vec3 Marksman::AimPoint(float now) {
    Collider* head = current_.head.Get();
    Collider* chest = current_.chest.Get();
    Collider* aimed = (head && current_.headInSight && (skill_ >= kHeadAimFrom || !chest)) ? head : chest;
    if (!aimed) aimed = head;
    Vec3 point = aimed ? aimed->bounds().center() : current_.lastPoint;
    const float dt = Time::deltaTime();
    if (dt > 0) current_.velocity = glm::mix(current_.velocity, (point - current_.lastPoint) / dt, 0.3f);
    current_.lastPoint = point;
    point += current_.velocity * dt;
    const float wobble = (1 - skill_) * kMaxWobble * ViewAcross(point) / kScopeField;
    const float* p = wobblePhase_;
    return point + wobble * Vec3(std::sin(now * 1.3f + p[0]), 0.8f * std::sin(now * 1.9f + p[1]),
                                 std::sin(now * 1.1f + p[2]) * std::sin(now * 0.7f + p[3]));
}

// Metres the view spans at `point`: a hand shakes by a share of the view, so a narrower
// sight (more zoom) steadies it at the target.
float Marksman::ViewAcross(Vec3 point) const {
    const GameObject* view = player_->viewCamera.Get();
    const Camera* camera = view ? view->GetComponent<Camera>() : nullptr;
    const float fov = camera ? camera->fieldOfView : 60;
    const float distance = Math::Distance(ShotView()->position(), point);
    return 2 * distance * std::tan(fov * 0.5f * Math::kDeg2Rad);
}

void Marksman::Turn(Vec3 origin, Vec3 aim) {
    MouseLook* look = look_.Get();
    if (!look || glm::length(aim - origin) < 0.01f) return;
    const Vec3 want = Math::Normalize(aim - origin);
    const Vec3 facing = ShotView()->forward();
    const float gain = 0.3f + 0.4f * skill_;
    const float maxStep = 1.5f + 13.5f * skill_;  // degrees per frame
    const float yaw = Math::Clamp(Wrap180(Heading(want) - Heading(facing)) * gain, -maxStep, maxStep);
    const float pitch = Math::Clamp((Elevation(want) - Elevation(facing)) * gain, -maxStep, maxStep);
    if (look->sensitivityX > 0) Input::AddAxisDelta("Mouse X", yaw / look->sensitivityX);
    if (look->sensitivityY > 0) Input::AddAxisDelta("Mouse Y", pitch / look->sensitivityY);
}

// Raises the scope on a target and zooms it so the target fills a few metres of view.
void Marksman::Scope(float distance, float now) {
    WeaponBehavior* weapon = Weapon();
    auto* scope = weapon ? weapon->gameObject()->GetComponent<ScopeHandler>() : nullptr;
    if (!scope || !scope->showScope || !weapon->canZoom || weapon->reloading()) return;
    if (!ScopeHandler::toggleZoom) {
        if (now >= nextTap_) Tap("Zoom");
        return;
    }
    Slider* slider = scope->zoomSlider.Get();
    if (!slider || scope->wheelZoomSpeed <= 0) return;
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    const float want =
        Math::Clamp(2 * Degrees(std::atan(kScopeField / 2 / std::max(distance, 1.0f))), lo, hi);
    if (std::abs(slider->value() - want) > 0.5f)
        Input::AddAxisDelta("Mouse Scroll Wheel",
                            Math::Clamp((slider->value() - want) / scope->wheelZoomSpeed, -1.0f, 1.0f));
}

bool Marksman::WantsBreath() const {
    // A fresh hold only with a good part of a breath, so it is not spent at once.
    constexpr float kDrawnEnough = 1;  // seconds
    const ScopeSway* sway = look_ ? look_->gameObject()->GetComponent<ScopeSway>() : nullptr;
    return !sway || sway->holding() || sway->breath() >= std::min(kDrawnEnough, sway->breathTime);
}

void Marksman::Trigger(Vec3 origin, Vec3 aim, float now) {
    WeaponBehavior* weapon = Weapon();
    if (!weapon || weapon->reloading() || weapon->bulletsLeft <= 0) return;
    // A slow player takes seconds to settle on a new target; a sharp one a fraction of one.
    const float reaction = 0.12f + (1 - skill_) * (1 - skill_) * 5.0f;
    if (now < current_.seenAt + reaction || now < weapon->shootStartTime + weapon->fireRate) return;
    auto* scope = weapon->gameObject()->GetComponent<ScopeHandler>();
    if (scope && scope->showScope && weapon->canZoom && !ScopeHandler::toggleZoom) return;
    const float distance = Math::Distance(origin, aim);
    const float allowed = std::atan((kExactRadius + (1 - skill_) * 0.25f) / std::max(distance, 1.0f));
    const Vec3 facing = ShotView()->forward();
    const float error = std::acos(Math::Clamp(glm::dot(facing, Math::Normalize(aim - origin)), -1.0f, 1.0f));
    if (error > allowed) return;
    Input::SetButton("Fire", true);
    fireHeld_ = true;
}

// Between targets: top the magazine up. The weapon is changed when it is empty with no
// spare rounds, or when enemies in sight are beyond its reach and another one reaches further.
void Marksman::Housekeeping(float now) {
    WeaponBehavior* weapon = Weapon();
    if (!weapon || now < nextTap_ || weapon->reloading()) return;
    if ((weapon->bulletsLeft <= 0 && weapon->ammo <= 0) || (outOfReach_ && !target_ && FartherWeapon()))
        Tap("GunChange");
    else if (!target_ && weapon->bulletsLeft < weapon->magazineSize && weapon->ammo > 0)
        Tap("Reload");
}

bool Marksman::FartherWeapon() const {
    PlayerWeapons* weapons = player_->Weapons();
    const WeaponBehavior* current = Weapon();
    for (size_t slot = 0; weapons && slot < weapons->weaponOrder.size(); ++slot) {
        const WeaponBehavior* w = weapons->WeaponAt(static_cast<int>(slot));
        if (w && w != current && w->haveWeapon && w->range > current->range) return true;
    }
    return false;
}

void Marksman::Practise(const std::string& control) {
    practise_ = control;
    drillUntil_ = Time::time() + kDrillFor;
}

// The look and zoom axes take a small nudge; anything else is a button.
void Marksman::UseControl(const std::string& control) {
    if (control == "Mouse X" || control == "Mouse Y" || control == "Mouse Scroll Wheel")
        Input::AddAxisDelta(control, 0.5f);
    else
        Tap(control);
}

void Marksman::Tap(const std::string& button) {
    if (!tapped_.empty()) return;
    Input::SetButton(button, true);
    tapped_ = button;
    nextTap_ = Time::time() + kTapGap;
}
