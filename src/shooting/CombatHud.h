#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/fps/ShotInfo.h"

class Image;
class PlayerCharacter;
class Text;

// The player's combat read-outs over the mission view: a crosshair while the scope is down,
// the rounds in the magazine and in reserve, a reload notice, a hit marker after each shot
// that wounds (red for a kill) with a callout for a head shot, and a red vignette that
// flashes on each hit taken, heaviest on the screen edge toward the attacker, and stays
// faintly all round as hit points fall. The panel shows only while the player is in the
// mission and alive, and not over the bullet camera.
class CombatHud : public Component {
public:
    Ref<PlayerCharacter> player;
    Ref<GameObject> panel;  // everything below, shown and hidden as a whole
    Ref<GameObject> crosshair;
    Ref<Text> ammoText;  // "magazine / reserve"
    Ref<GameObject> reloadNotice;
    Ref<Image> hitMarker;
    Ref<GameObject> headShotCallout;
    std::vector<Ref<Image>> vignette;  // the edges: ahead (top), right, behind (bottom), left
    float markerTime = 0.35f;          // seconds the hit marker fades over
    float calloutTime = 1.2f;          // seconds the head-shot callout stays
    float flashTime = 0.8f;            // seconds a hit's flash fades over
    float flashAlpha = 0.85f;          // the edge toward the attacker right after a hit
    float woundedAlpha = 0.35f;        // every edge at 0 hit points, lasting

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnShot(const ShotInfo& shot);
    void OnHit(GameObject* attacker);
    bool Shown() const;
    void ShowWeapon();
    void ShowHitMarker(float now);
    void ShowVignette(float now);
    // How much each edge faces the attacker (0..1), from the player's view.
    void AttackerWeights(float weights[4]) const;

    float shotHitTime_ = -100;
    bool shotKilled_ = false;
    float headShotTime_ = -100;
    float hurtTime_ = -100;
    bool attackerKnown_ = false;
    Vec3 attackerPosition_{0, 0, 0};
    int shownMagazine_ = -1;
    int shownReserve_ = -1;
};
