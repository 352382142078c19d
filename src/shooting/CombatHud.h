#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/fps/ShotInfo.h"

class Image;
struct Picture;
class PlayerCharacter;
class Text;

// The player's combat read-outs over the mission view: a crosshair while the scope is down
// in first person, the rounds in the magazine and in reserve, a reload notice, the hit
// points as a bar and a number, a hit marker after each shot that wounds (red for a kill)
// with a callout for a head shot, and on each hit taken an arrow round the aim point that
// points toward the attacker (and follows him as the player turns) with a red flash on the
// screen edge toward him; below half health a faint red tint stays all round. The panel
// shows only while the player is in the mission and alive, and not while the bullet camera
// shows its shot. The marker and health colours are set here, in one place; the player may
// pick the crosshair's shape and a palette that does without red (white hits, orange kills,
// blue edges) for eyes that cannot tell red apart.
class CombatHud : public Component {
public:
    enum class CrosshairStyle { Cross, Dot, Circle };
    // The player's choices, set by the host from its options and read every frame.
    static inline CrosshairStyle crosshairStyle = CrosshairStyle::Cross;
    static inline bool safeColors = false;

    Ref<PlayerCharacter> player;
    Ref<GameObject> panel;                // everything below, shown and hidden as a whole
    Ref<GameObject> crosshair;            // its Image's own picture is the cross
    std::shared_ptr<Picture> dotPicture;  // the other crosshair styles; none keeps the cross
    std::shared_ptr<Picture> circlePicture;
    Ref<Text> ammoText;  // "magazine / reserve"
    Ref<GameObject> reloadNotice;
    Ref<Image> hitMarker;
    Ref<GameObject> headShotCallout;
    std::vector<Ref<Image>> vignette;  // the edges: ahead (top), right, behind (bottom), left
    Ref<Image> damageArrow;            // its picture points up; turned toward the attacker
    Ref<Image> healthFill;             // filled left to right by the share of hit points left
    Ref<Text> healthText;              // the hit points left, whole
    float markerTime = 0.35f;          // seconds the hit marker fades over
    float calloutTime = 1.2f;          // seconds the head-shot callout stays
    float flashTime = 0.8f;            // seconds a hit's flash and arrow fade over
    float flashAlpha = 0.85f;          // the edge toward the attacker right after a hit
    float woundedAlpha = 0.5f;         // every edge at 0 hit points, lasting
    float woundedBelow = 0.5f;         // share of hit points under which the lasting tint grows
    Color hitColor{1, 1, 1, 1};        // the hit marker on a wound
    Color killColor{1, 0.2f, 0.15f, 1};
    Color flashColor{0.67f, 0, 0, 1};  // the edges toward an attacker and the lasting tint
    Color safeHitColor{1, 1, 1, 1};    // the same without red
    Color safeKillColor{1, 0.6f, 0.1f, 1};
    Color safeFlashColor{0.15f, 0.45f, 1, 1};
    Color healthyColor{0.35f, 0.85f, 0.35f, 1};  // the health bar above half
    Color hurtColor{0.95f, 0.75f, 0.2f, 1};      // above a quarter
    Color criticalColor{0.95f, 0.2f, 0.15f, 1};

    // Where `target` lies seen from `view`, in degrees clockwise from straight ahead on the
    // ground plane: 0 ahead, 90 right, 180 behind, -90 left.
    static float Bearing(const Transform& view, Vec3 target);

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnShot(const ShotInfo& shot);
    void OnHit(GameObject* attacker);
    bool Shown() const;
    void ShowCrosshair();
    void ShowWeapon();
    void ShowHitMarker(float now);
    void ShowHealth();
    void ShowVignette(float now);
    void ShowDamageArrow(float flash);
    const Transform& View() const;
    bool ThirdPerson() const;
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
    int shownHitPoints_ = -1;
    std::shared_ptr<Picture> crossPicture_;  // the crosshair's picture from the scene
    bool crossKnown_ = false;
};
