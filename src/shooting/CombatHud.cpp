/*
 * Keeps the player's combat read-outs in step with the game: crosshair, ammunition, health, hit
 * marker, head-shot callout and damage flash. Two callbacks on the player, hooked up at start,
 * record when a shot did damage and when and from where the player was hurt. The frame update
 * first decides whether the panel shows at all, then works out each fade from those recorded
 * times, so no effect needs a running timer. The drawing steps use the player without testing it
 * and must run after that check.
 */
#include "shooting/CombatHud.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shooting/CameraControl.h"
#include "shooting/ScopeHandler.h"
#include "shooting/ShootBullet.h"

SNIPER_COMPONENT(CombatHud)

namespace {
void Show(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// 1 at `since`, falling to 0 over `span` seconds.
float Fade(float now, float since, float span) {
    // A span of zero or less gives 0, which turns the effect off and avoids dividing by zero. With
    // a span of 0.4, a moment 0.1 seconds after the event gives 0.75.
    return span > 0 ? Math::Clamp01(1 - (now - since) / span) : 0;
}
}  // namespace

void CombatHud::Fields(FieldVisitor& v) {
    v.Field("player", player);
    v.Field("panel", panel);
    v.Field("crosshair", crosshair);
    v.Field("dotPicture", dotPicture);
    v.Field("circlePicture", circlePicture);
    v.Field("ammoText", ammoText);
    v.Field("reloadNotice", reloadNotice);
    v.Field("hitMarker", hitMarker);
    v.Field("headShotCallout", headShotCallout);
    v.Field("vignette", vignette);
    v.Field("damageArrow", damageArrow);
    v.Field("healthFill", healthFill);
    v.Field("healthText", healthText);
    v.Field("markerTime", markerTime);
    v.Field("calloutTime", calloutTime);
    v.Field("flashTime", flashTime);
    v.Field("flashAlpha", flashAlpha);
    v.Field("woundedAlpha", woundedAlpha);
    v.Field("woundedBelow", woundedBelow);
    v.Field("hitColor", hitColor);
    v.Field("killColor", killColor);
    v.Field("flashColor", flashColor);
    v.Field("safeHitColor", safeHitColor);
    v.Field("safeKillColor", safeKillColor);
    v.Field("safeFlashColor", safeFlashColor);
    v.Field("healthyColor", healthyColor);
    v.Field("hurtColor", hurtColor);
    v.Field("criticalColor", criticalColor);
}

// Without a player nothing is subscribed, and Shown() stays false, so the update never reaches the
// steps that use the player.
void CombatHud::OnStart() {
    if (!player) {
        Log::Warning("CombatHud on '" + gameObject()->name +
                     "': no player set; the combat read-outs stay hidden");
        Show(panel.Get(), false);
        return;
    }
    player->shotFired.Add(this, [this](const ShotInfo& shot) { OnShot(shot); });
    player->damaged.Add(this, [this](float, GameObject* attacker) { OnHit(attacker); });
}

void CombatHud::OnShot(const ShotInfo& shot) {
    // A shot that did no damage returns before touching the times, so a marker still fading from
    // an earlier hit carries on undisturbed.
    if (!shot.damaged) return;
    shotHitTime_ = Time::time();
    shotKilled_ = shot.killed;
    // Kept apart from the marker's time: a body hit soon after a head shot restarts the marker
    // without cutting the callout short or renewing it.
    if (shot.headShot) headShotTime_ = shotHitTime_;
}

void CombatHud::OnHit(GameObject* attacker) {
    hurtTime_ = Time::time();
    attackerKnown_ = attacker != nullptr;
    // The position is copied, not the object, so the direction stays usable if the attacker is
    // destroyed; it points to where he stood when the hit landed. With no attacker the old
    // position remains, and attackerKnown_ keeps it from being used.
    if (attacker) attackerPosition_ = attacker->transform().position();
}

// The bullet camera's view, the flight and the fall after it, shows the world alone.
bool CombatHud::Shown() const {
    const bool bulletCamera = ShootBullet::ins && ShootBullet::ins->showing();
    return player && player->gameObject()->activeInHierarchy() && !player->dead() && !bulletCamera;
}

void CombatHud::OnUpdate() {
    const bool shown = Shown();
    Show(panel.Get(), shown);
    // The callbacks go on recording while the panel is hidden, so an effect may reappear partly
    // faded or have run out by then.
    if (!shown) return;
    const float now = Time::time();
    // Behind the player's back the view's centre is no aim point.
    Show(crosshair.Get(), !player->zoomed && !ScopeHandler::toggleZoom && !ThirdPerson());
    ShowCrosshair();
    ShowWeapon();
    ShowHealth();
    ShowHitMarker(now);
    Show(headShotCallout.Get(), now - headShotTime_ < calloutTime);
    ShowVignette(now);
}

void CombatHud::ShowCrosshair() {
    Image* image = crosshair ? crosshair->GetComponent<Image>() : nullptr;
    if (!image) return;
    // The image's own picture must be saved once, before the first replacement below; saved later,
    // it could be the dot or circle, and the default cross would be lost.
    if (!crossKnown_) {
        crossPicture_ = image->picture;
        crossKnown_ = true;
    }
    const std::shared_ptr<Picture>& chosen = crosshairStyle == CrosshairStyle::Dot      ? dotPicture
                                             : crosshairStyle == CrosshairStyle::Circle ? circlePicture
                                                                                        : crossPicture_;
    // A style whose picture is not set falls back to the saved one.
    image->picture = chosen ? chosen : crossPicture_;
}

// The text changes only when a count does, so a steady frame builds no string.
void CombatHud::ShowWeapon() {
    const PlayerWeapons* weapons = player->Weapons();
    const WeaponBehavior* weapon = weapons ? weapons->CurrentWeaponBehavior() : nullptr;
    const bool gun = weapon && weapon->meleeSwingDelay == 0;
    Show(reloadNotice.Get(), gun && weapon->reloading());
    if (!ammoText) return;
    // -1 stands for no gun in hand. Changing from a gun to a melee weapon therefore alters the
    // pair, which gets past the test below and clears the text.
    const int magazine = gun ? weapon->bulletsLeft : -1;
    const int reserve = gun ? weapon->ammo : -1;
    if (magazine == shownMagazine_ && reserve == shownReserve_) return;
    shownMagazine_ = magazine;
    shownReserve_ = reserve;
    ammoText->text = gun ? std::to_string(magazine) + " / " + std::to_string(reserve) : std::string();
}

void CombatHud::ShowHitMarker(float now) {
    if (!hitMarker) return;
    const float alpha = Fade(now, shotHitTime_, markerTime);
    Show(hitMarker->gameObject(), alpha > 0);
    Color color =
        safeColors ? (shotKilled_ ? safeKillColor : safeHitColor) : (shotKilled_ ? killColor : hitColor);
    // The fade scales the chosen colour's own alpha, so that alpha is the peak: 0.8 at half fade
    // gives 0.4.
    color.a *= alpha;
    hitMarker->color = color;
}

// The number changes only when a whole hit point does, so a steady frame builds no string.
void CombatHud::ShowHealth() {
    const float share =
        player->maximumHitPoints > 0 ? Math::Clamp01(player->hitPoints / player->maximumHitPoints) : 1;
    if (healthFill) {
        healthFill->fillAmount = share;
        // Both limits are strict: exactly half health already takes hurtColor, and exactly a
        // quarter takes criticalColor.
        healthFill->color = share > 0.5f ? healthyColor : share > 0.25f ? hurtColor : criticalColor;
    }
    // Rounded up, so a player with 0.4 points left reads 1 rather than 0.
    const int shown = static_cast<int>(std::ceil(player->hitPoints));
    if (!healthText || shown == shownHitPoints_) return;
    shownHitPoints_ = shown;
    healthText->text = std::to_string(shown);
}

const Transform& CombatHud::View() const {
    return player->viewCamera ? player->viewCamera->transform() : player->transform();
}

bool CombatHud::ThirdPerson() const {
    const auto* view = player->viewCamera ? player->viewCamera->GetComponent<CameraControl>() : nullptr;
    return view && view->thirdPersonActive;
}

// Degrees around the view, from its local x and z: 0 is straight ahead, 90 right, -90 left, and
// 180 behind. A local offset of x 1, z 1 gives 45. Closer than 0.01 on that plane there is no
// meaningful direction, and the result is 0.
float CombatHud::Bearing(const Transform& view, Vec3 target) {
    const Vec3 local = view.InverseTransformDirection(target - view.position());
    if (std::hypot(local.x, local.z) < 0.01f) return 0;
    return std::atan2(local.x, local.z) * 180 / std::numbers::pi_v<float>;
}

// Fills four weights in the order ahead, right, behind, left, which the vignette list must share.
// A local offset of x 3, z 4 has length 5 and gives 0.8, 0.6, 0, 0. An unknown attacker, or one
// almost directly above or below, gives 1 for every edge.
void CombatHud::AttackerWeights(float weights[4]) const {
    const Transform& view = View();
    const Vec3 local = view.InverseTransformDirection(attackerPosition_ - view.position());
    const float length = std::hypot(local.x, local.z);
    if (!attackerKnown_ || length < 0.01f) {
        for (int i = 0; i < 4; ++i) weights[i] = 1;
        return;
    }
    const float right = local.x / length, ahead = local.z / length;
    weights[0] = std::max(0.0f, ahead);
    weights[1] = std::max(0.0f, right);
    weights[2] = std::max(0.0f, -ahead);
    weights[3] = std::max(0.0f, -right);
}

// Only the edges toward the attacker flash (every edge when he is not known), and they
// follow him as the player turns; the lasting tint of a badly hurt player is all round.
void CombatHud::ShowVignette(float now) {
    const float flash = Fade(now, hurtTime_, flashTime);
    // Called before the return below, so the arrow works without any vignette images.
    ShowDamageArrow(flash);
    if (vignette.empty()) return;
    const float health = player->maximumHitPoints > 0 ? player->hitPoints / player->maximumHitPoints : 1;
    // Zero at or above woundedBelow, rising to woundedAlpha at no health. With woundedBelow 0.4,
    // woundedAlpha 0.5 and health 0.1, the tint is 0.5 * 0.75 = 0.375.
    const float wounded = woundedBelow > 0 ? woundedAlpha * Math::Clamp01(1 - health / woundedBelow) : 0;
    float weights[4] = {0, 0, 0, 0};
    if (flash > 0) AttackerWeights(weights);
    for (size_t i = 0; i < vignette.size() && i < 4; ++i) {
        if (!vignette[i]) continue;
        Color color = safeColors ? safeFlashColor : flashColor;
        color.a = Math::Clamp01(wounded + flash * flashAlpha * weights[i]);
        const float alpha = color.a;
        vignette[i]->color = color;
        Show(vignette[i]->gameObject(), alpha > 0.003f);
    }
}

void CombatHud::ShowDamageArrow(float flash) {
    if (!damageArrow) return;
    // An unknown attacker gets no arrow, although the edges still flash.
    const bool shown = flash > 0 && attackerKnown_;
    Show(damageArrow->gameObject(), shown);
    if (!shown) return;
    damageArrow->rotation = Bearing(View(), attackerPosition_);
    // Starts at 1 and fades toward 0.35, not 0, so the arrow stays readable until the flash ends
    // and hides it.
    damageArrow->color.a = Math::Clamp01(0.35f + 0.65f * flash);
}
