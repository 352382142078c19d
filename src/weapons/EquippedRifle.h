#pragma once
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "weapons/CharacterSelection.h"
#include "weapons/WeaponsAsset.h"

class mu_WeaponCustomization;
class WeaponBehavior;

// The rifle a mission starts with is the store's equipped weapon ("CurrentWeaponCat",
// "CurrentWeaponList"). On the player's weapon root beside Unlok_Wepons, when created, it
// arms the starting slot with that weapon: its name, the statistics the store shows
// (damage, range, fire rate, reload, magazine), its catalogue model in the hands with the
// saved muzzle, sight and skin, and what they do (a sight's zoom and reticle, a muzzle's
// noise and kick). It also makes the chosen character's statistic bars hold: power is the player's
// hit points, damage adds to the rifle's, fire rate speeds shots and reloads, stability
// (with the rifle's accuracy) steadies the scope. The free first character's bars leave
// the store's figures as they stand.
//
// The model is the catalogue's `weaponModel` (the one the store previews), so a new model
// plugs in there; its child "MuzzlePoint", when it has one, is where its rounds leave.
class EquippedRifle : public Component {
public:
    // A statistic bar (0..100) read as a value between the ends of a range, linearly.
    struct BarRange {
        float atZero = 1;
        float atHundred = 1;
        float Of(float bar) const;
        void Fields(FieldVisitor& v);
    };

    Asset<WeaponsAsset> weaponsAsset;
    Asset<CharacterSelection> characterSelection;
    // How the model sits in the slot (the catalogue's models point along +x).
    Vec3 holdPosition{0.02f, -0.03f, 0.12f};
    Vec3 holdRotation{0, -90, 0};  // degrees
    float holdScale = 0.6f;
    int32_t spareMagazines = 8;         // spare rounds, in magazines
    float unscopedFov = 60;             // the view a zoom magnifies, degrees
    BarRange hitPoints{50, 175};        // power
    BarRange damage{0.86f, 1.26f};      // damage: times the rifle's
    BarRange handling{1.275f, 0.775f};  // fire rate: times the time between shots and reloads
    BarRange steadiness{1.54f, 0.34f};  // stability: times the scope's drift
    BarRange accuracy{1.5f, 0.5f};      // the rifle's accuracy: times the scope's drift

    // What the mission got (read by tests and the autoplay report).
    Ref<GameObject> model;      // the catalogue model in the hands, or none
    Ref<WeaponBehavior> rifle;  // the armed slot, or none when nothing was armed
    float zoom = 0;             // magnification of the sight in use

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    // The narrowest field of view a magnification gives against `unscopedFov`.
    float FovFor(float magnification) const;

private:
    const Characters* Hero() const;
    void ArmSlot(WeaponBehavior& slot, const WeaponsList& weapon, const Characters* hero) const;
    mu_WeaponCustomization* ShowModel(WeaponBehavior& slot, const WeaponsList& weapon, int cat, int list);
    void ApplyAttachments(WeaponBehavior& slot, const mu_WeaponCustomization* custom, float ownZoom);
    void ApplyCharacter(const Characters* hero, float rifleAccuracy) const;
};
