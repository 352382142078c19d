/*
 * Turns the saved weapon and character choices into the rifle the player holds, once, when the
 * component is created. The catalogue entry sets the slot's figures, the store model takes the
 * place of the slot's own, and the fitted attachments then adjust zoom, noise, recoil and reticle.
 * The character's bars scale damage, handling, hit points and sway through ranges tuned on this
 * component. Several of these steps multiply values already present, so running them twice would
 * compound.
 */
#include "weapons/EquippedRifle.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "shooting/DragWeapon.h"
#include "shooting/ScopeHandler.h"
#include "shooting/ScopeSway.h"
#include "weapons/RifleModel.h"
#include "weapons/Unlok_Wepons.h"
#include "weapons/mu_WeaponCustomization.h"

SNIPER_COMPONENT(EquippedRifle)

float EquippedRifle::BarRange::Of(float bar) const {
    // Straight line between the two ends: with atZero 0.8 and atHundred 1.2, a bar of 75 gives 0.8
    // + 0.4 * 0.75 = 1.1. A bar of 130 counts as 100. atHundred may be the smaller end, for a
    // value that falls as the bar rises.
    return atZero + (atHundred - atZero) * std::clamp(bar, 0.0f, 100.0f) / 100.0f;
}

void EquippedRifle::BarRange::Fields(FieldVisitor& v) {
    v.Field("atZero", atZero);
    v.Field("atHundred", atHundred);
}

void EquippedRifle::Fields(FieldVisitor& v) {
    v.Field("weaponsAsset", weaponsAsset);
    v.Field("characterSelection", characterSelection);
    v.Field("holdPosition", holdPosition);
    v.Field("holdRotation", holdRotation);
    v.Field("holdScale", holdScale);
    v.Field("spareMagazines", spareMagazines);
    v.Field("unscopedFov", unscopedFov);
    v.Field("hitPoints", hitPoints);
    v.Field("damage", damage);
    v.Field("handling", handling);
    v.Field("steadiness", steadiness);
    v.Field("accuracy", accuracy);
}

void EquippedRifle::OnCreate() {
    PlayerWeapons* framework = gameObject()->GetComponent<PlayerWeapons>();
    const int slotIndex = Unlok_Wepons::StartSlot();
    WeaponBehavior* slot = framework ? framework->WeaponAt(slotIndex) : nullptr;
    const int cat = GlobalValue::CurrentWeaponCat();
    const int list = GlobalValue::CurrentWeaponList();
    const WeaponsList* weapon = weaponsAsset ? weaponsAsset->Weapon(cat, list) : nullptr;
    // Both are needed. The return comes before anything is changed, so the slot, the hit points
    // and the sway all keep their own values.
    if (!slot || !weapon) {
        Log::Warning("EquippedRifle on \"" + gameObject()->name + "\": " +
                     (slot ? "the catalogue has no weapon " + std::to_string(list) + " in category " +
                                 std::to_string(cat)
                           : "no weapon slot " + std::to_string(slotIndex)) +
                     "; the slot keeps its own rifle");
        return;
    }
    rifle = Ref<WeaponBehavior>(slot);
    const Characters* hero = Hero();
    ArmSlot(*slot, *weapon, hero);
    // ShowModel has to finish first, because the attachments are read from the spawned copy after
    // its saved choices are loaded, not from the catalogue's template.
    ApplyAttachments(*slot, ShowModel(*slot, *weapon, cat, list), weapon->Zoom);
    ApplyCharacter(hero, weapon->Accuracy);
}

float EquippedRifle::FovFor(float magnification) const {
    // Magnification divides the tangent of the half angle, not the angle: 60 degrees at 4x gives
    // tan 30 / 4 = 0.144, or about 16.4 degrees in all, where plain division would give 15.
    // Anything below 1 counts as 1, which also rules out dividing by zero.
    const float half = std::tan(unscopedFov * 0.5f * Math::kDeg2Rad) / std::max(magnification, 1.0f);
    return 2 * std::atan(half) * Math::kRad2Deg;
}

const Characters* EquippedRifle::Hero() const {
    if (!characterSelection) return nullptr;
    const std::vector<Characters>& list = characterSelection->characters;
    const int chosen = GlobalValue::SelectedWeapon();
    // Null for a choice outside the list. The callers then leave out the character's share and use
    // the weapon's figures alone.
    return chosen >= 0 && chosen < static_cast<int>(list.size()) ? &list[chosen] : nullptr;
}

void EquippedRifle::ArmSlot(WeaponBehavior& slot, const WeaponsList& weapon, const Characters* hero) const {
    const float damageScale = hero ? damage.Of(hero->damage) : 1;
    const float handlingScale = hero ? handling.Of(hero->fireRate) : 1;
    slot.weaponName = weapon.name;
    slot.damage = weapon.Damage * damageScale;
    slot.range = weapon.Range;
    slot.fireRate = weapon.FireRate * handlingScale;
    slot.reloadTime = weapon.ReloadTime * handlingScale;
    // Rounded to the nearest whole round and never below one: 4.6 becomes 5, and 0 becomes 1.
    slot.magazineSize = std::max(1, static_cast<int>(std::lround(weapon.clipSize)));
    slot.bulletsLeft = slot.magazineSize;
    // Counts the spare rounds apart from the loaded ones: a magazine of 5 with 3 spares gives 15
    // here and 5 in bulletsLeft.
    slot.ammo = slot.magazineSize * std::max(0, spareMagazines);
}

// The catalogue model replaces the slot's own; the store's turntable and the collider it
// is dragged by have no place in the hands. The saved choices go on as the store shows them.
mu_WeaponCustomization* EquippedRifle::ShowModel(WeaponBehavior& slot, const WeaponsList& weapon, int cat,
                                                 int list) {
    if (!weapon.weaponModel) return nullptr;
    Transform& hands = slot.transform();
    // Looked up before the copy joins the same parent, so the search cannot find and hide the new
    // model.
    if (Transform* own = hands.Find("Model")) own->gameObject()->SetActive(false);
    GameObject* copy = GameObject::Spawn(*weapon.weaponModel, &hands);
    model = Ref<GameObject>(copy);
    copy->transform().SetLocalPosition(holdPosition);
    copy->transform().SetLocalEulerAngles(holdRotation);
    copy->transform().SetLocalScale(Vec3(holdScale));
    std::vector<Collider*> colliders;
    copy->GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders) {
        // Switched off as well as destroyed, so it does not matter when the destruction takes
        // effect. The drag components below get the same treatment.
        c->SetEnabled(false);
        GameObject::Destroy(c);
    }
    for (DragWeapon* d : copy->GetComponents<DragWeapon>()) {
        d->SetEnabled(false);
        GameObject::Destroy(d);
    }
    auto* custom = copy->GetComponentInChildren<mu_WeaponCustomization>(true);
    if (custom) {
        // The component is told which weapon it stands for before it is asked to apply the saved
        // choices.
        custom->SetWeaponData(cat, list);
        custom->ActivateCustomData();
        custom->SetEnabled(false);  // its camera glide belongs to the store
    }
    // The fitted muzzle decides where the rounds leave.
    if (auto* rifleModel = copy->GetComponentInChildren<RifleModel>(true)) rifleModel->Seat();
    // Read after the copy is placed and scaled and the muzzle seated, because the point's world
    // position depends on all of them.
    if (Transform* tip = copy->transform().Find("MuzzlePoint"))
        if (slot.muzzlePoint) slot.muzzlePoint->transform().SetPosition(tip->position());
    return custom;
}

void EquippedRifle::ApplyAttachments(WeaponBehavior& slot, const mu_WeaponCustomization* custom,
                                     float ownZoom) {
    // Starts from the weapon's own zoom. A selected option replaces it only with a value above
    // zero, and the last such option wins. Noise and recoil multiply instead: options of 0.5 and
    // 0.8 leave 0.4.
    zoom = ownZoom;
    float noise = 1, kick = 1;
    std::shared_ptr<Picture> sightReticle;
    if (custom)
        for (const Customizations& category : custom->weaponCustomization)
            for (const WeaponCustomizationDetail& option : category.weaponCustomizationDetail) {
                if (!option.selected) continue;
                if (option.zoom > 0) zoom = option.zoom;
                if (option.reticle) sightReticle = option.reticle;
                noise *= option.noise;
                kick *= option.recoil;
            }
    slot.noise = noise;
    // Recoil scales the slot's own figure, while noise above replaces it outright.
    slot.recoil *= kick;
    auto* scope = slot.gameObject()->GetComponent<ScopeHandler>();
    // Noise and recoil are already set by now, so a slot without a scope still gets them.
    if (!scope) return;
    scope->narrowestFov = FovFor(zoom);
    // Nothing fitted on the sight mount: the rifle's own sight is the one looked through.
    const auto* rifleModel = model ? model->GetComponentInChildren<RifleModel>(true) : nullptr;
    // A fitted sight that brings no reticle must not get the rifle's own, hence the check that no
    // sight is shown.
    if (!sightReticle && rifleModel && !RifleModel::AnyShown(rifleModel->sights))
        sightReticle = rifleModel->ownReticle;
    // With neither reticle found, the scope keeps the one it has.
    if (sightReticle) scope->reticle = sightReticle;
}

void EquippedRifle::ApplyCharacter(const Characters* hero, float rifleAccuracy) const {
    float sway = accuracy.Of(rifleAccuracy);
    if (hero) {
        // The rifle's share and the character's multiply: 0.9 and 0.8 give 0.72 of the sway.
        sway *= steadiness.Of(hero->stability);
        if (auto* body = gameObject()->GetComponentInParent<PlayerCharacter>())
            body->hitPoints = body->maximumHitPoints = std::round(hitPoints.Of(hero->power));
    }
    // Applied even without a character, so the rifle's accuracy counts on its own.
    if (auto* drift = gameObject()->GetComponentInParent<ScopeSway>()) drift->amplitude *= sway;
}
