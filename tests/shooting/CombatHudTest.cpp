/*
 * Plays real shots, reloads, scoping and damage on the shooting rig and checks what the combat HUD
 * then shows through its texts, active flags and colours. The fixture builds the canvas by hand
 * and wires each element into CombatHud. The read-outs follow the game only as frames run, so an
 * action is followed by a frame before it is checked. Effects that fade are waited out with the
 * HUD's own durations, so changing those durations doesn't break the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/fps/CharacterDamage.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shooting/CombatHud.h"
#include "shooting/ShootingRig.h"

using namespace shooting_test;

namespace {

constexpr float kViewHeight = 1.72f;  // the rig's view: 0.92 m centre + 0.8 m camera rig
// The values index hud->vignette, so their order must match the order in which the constructor
// adds the edge images.
enum Edge { Top, Right, Bottom, Left };

// The mission's combat read-outs over the shooting rig: the rifle holds 2 of 5 rounds
// and 50 spare.
class CombatHudTest : public ::testing::Test {
protected:
    CombatHudTest() {
        // No pause between rounds, so a press of Fire is never held back by the one before.
        rig.rifle->fireRate = 0;
        rig.rifle->ammo = 50;
        GameObject* canvas = GameObject::Create("CombatHud");
        hud = canvas->AddComponent<CombatHud>();
        hud->player = Ref<PlayerCharacter>(rig.main);
        // Parent of all the read-outs: hiding it hides them together, as happens at the player's
        // death.
        GameObject* panel = Child(canvas, "Panel");
        hud->panel = Ref<GameObject>(panel);
        hud->crosshair = Ref<GameObject>(Child(panel, "Crosshair"));
        hud->ammoText = Ref<Text>(Child(panel, "Ammo")->AddComponent<Text>());
        hud->reloadNotice = Ref<GameObject>(Child(panel, "Reloading"));
        hud->hitMarker = Ref<Image>(Child(panel, "Hit Marker")->AddComponent<Image>());
        hud->headShotCallout = Ref<GameObject>(Child(panel, "Head Shot"));
        for (const char* edge : {"Top", "Right", "Bottom", "Left"})
            hud->vignette.push_back(Ref<Image>(Child(panel, edge)->AddComponent<Image>()));
        Frame(engine, 2);
    }

    static GameObject* Child(GameObject* parent, const char* name) {
        return GameObject::Create(name, &parent->transform());
    }
    // An enemy `distance` m down the view with a head box tagged "Head" in the line of fire
    // when `head`, else its body.
    CharacterDamage* AddEnemy(float distance, float hitPoints, bool head) {
        BoxCollider* body = MakeBox("Enemy", Vec3(0, kViewHeight, distance), Vec3(1, 1, 1), 10);
        auto* enemy = body->gameObject()->AddComponent<CharacterDamage>();
        enemy->hitPoints = hitPoints;
        if (head) {
            // The body drops 1 m, so its top is at 1.22 m while the head box spans 1.57 to 1.87 m.
            // The view line at 1.72 m passes over the body and meets only the head.
            body->gameObject()->transform().SetPosition(Vec3(0, kViewHeight - 1, distance));
            BoxCollider* top = MakeBox("Head", Vec3(0, kViewHeight, distance), Vec3(0.3f, 0.3f, 0.3f), 10);
            top->gameObject()->tag = "Head";
            // Keeps its world position. The head has no CharacterDamage of its own, so damage to
            // it reaches the enemy through this parent.
            top->transform().SetParent(&body->transform(), true);
        }
        return enemy;
    }
    float Alpha(Edge e) const {
        // A hidden image counts as 0, whatever alpha its colour still holds.
        return hud->vignette[e]->gameObject()->activeSelf() ? hud->vignette[e]->color.a : 0;
    }
    // Looks at the parents too, so an element under a hidden panel counts as not shown.
    bool Shown(const Ref<GameObject>& o) const { return o->activeInHierarchy(); }
    // The cast drops the fraction and the extra frame makes up for it: at 60 frames a second, 0.51
    // s gives 30 + 1 = 31 frames, just past the time asked for.
    void Wait(float seconds) { Frame(engine, static_cast<int>(seconds * Time::kFixedFramesPerSecond) + 1); }

    Engine engine;
    ShootingRig rig = MakeShootingRig();
    Scope scope = AddScope(rig);
    CombatHud* hud = nullptr;
};

TEST_F(CombatHudTest, RoundsCrosshairAndReloadFollowTheRifleAndTheScope) {
    EXPECT_EQ(hud->ammoText->text, "2 / 50");
    EXPECT_TRUE(Shown(hud->crosshair));
    EXPECT_FALSE(Shown(hud->reloadNotice));
    Press(engine, "Fire");
    EXPECT_EQ(hud->ammoText->text, "1 / 50");
    Press(engine, "Zoom");
    EXPECT_FALSE(Shown(hud->crosshair)) << "the scope has its own reticle";
    Press(engine, "Zoom");
    EXPECT_TRUE(Shown(hud->crosshair));
    Press(engine, "Reload");
    EXPECT_TRUE(Shown(hud->reloadNotice));
    Wait(rig.rifle->reloadTime);
    EXPECT_FALSE(Shown(hud->reloadNotice));
    // One round was left, so filling the magazine of 5 takes 4 from the spare 50, leaving 46.
    EXPECT_EQ(hud->ammoText->text, "5 / 46");
}

TEST_F(CombatHudTest, AShotThatWoundsShowsTheMarkerWhiteARedOneForAKillAndHeadShotsAreCalledOut) {
    struct Case {
        const char* name;
        bool enemy, head;
        float hitPoints;
        bool marker, red, callout;
    };
    // One shot kills at 10 hit points but not at 500. The head shot leaves its target alive, so
    // the callout appears without a kill and the marker stays white.
    for (const Case& c : {Case{"miss", false, false, 0, false, false, false},
                          Case{"body wound", true, false, 500, true, false, false},
                          Case{"body kill", true, false, 10, true, true, false},
                          Case{"head shot", true, true, 500, true, false, true}}) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> enemy(c.enemy ? AddEnemy(10, c.hitPoints, c.head)->gameObject() : nullptr);
        // Four cases fire four shots, more than the 2 rounds the rifle starts with.
        rig.rifle->bulletsLeft = 5;
        Press(engine, "Fire");
        EXPECT_EQ(Shown(Ref<GameObject>(hud->hitMarker->gameObject())), c.marker);
        if (c.marker) {
            // White has full green and red has little, so the green channel tells them apart.
            EXPECT_EQ(hud->hitMarker->color.g < 0.5f, c.red);
        }
        EXPECT_EQ(Shown(hud->headShotCallout), c.callout);
        // One wait covers both: the marker must be gone by the time the callout is.
        Wait(hud->calloutTime);
        EXPECT_FALSE(Shown(Ref<GameObject>(hud->hitMarker->gameObject())));
        EXPECT_FALSE(Shown(hud->headShotCallout));
        if (enemy) GameObject::Destroy(enemy.Get());
        // Lets the removal take effect, so the old enemy is out of the next case's line of fire.
        Frame(engine);
    }
}

TEST_F(CombatHudTest, AHitFlashesTheEdgeTowardTheAttackerAndAFaintTintStaysAsHealthFalls) {
    EXPECT_EQ(Alpha(Top) + Alpha(Right) + Alpha(Bottom) + Alpha(Left), 0) << "unhurt: no vignette";
    struct Case {
        const char* name;
        Vec3 attacker;  // the player looks along +z from the origin
        Edge strongest;
    };
    // The positions are slightly off their axes, and one is 5 m up, so the strongest edge has to
    // follow the main horizontal direction.
    for (const Case& c : {Case{"ahead", Vec3(0, 0, 30), Top}, Case{"right", Vec3(30, 5, 2), Right},
                          Case{"behind", Vec3(1, 0, -30), Bottom}, Case{"left", Vec3(-30, 0, -3), Left}}) {
        SCOPED_TRACE(c.name);
        GameObject* attacker = GameObject::Create("Rifleman");
        attacker->transform().SetPosition(c.attacker);
        rig.main->ApplyDamage(10, attacker);
        Frame(engine);
        for (Edge e : {Top, Right, Bottom, Left}) {
            EXPECT_GT(Alpha(e), 0) << "every edge shows a hit, edge " << e;
            if (e != c.strongest) {
                EXPECT_GT(Alpha(c.strongest), Alpha(e) + 0.3f) << "edge " << e;
            }
        }
        Wait(hud->flashTime);
        // With the flash gone only the lasting tint remains, equal on all edges, so the struck
        // edge is compared with one that was not struck.
        EXPECT_NEAR(Alpha(c.strongest), Alpha(c.strongest == Top ? Bottom : Top), 0.001f)
            << "the flash is over";
        GameObject::Destroy(attacker);
    }
    // One hit from the left, then the player turns to face the attacker before the flash
    // is over: the flash moves with the view, to the top edge, with no new hit.
    GameObject* attacker = GameObject::Create("Rifleman");
    attacker->transform().SetPosition(Vec3(-30, 0, 0));
    // The fifth hit of 10 after the four in the loop, which makes up the 50 points lost that the
    // tint check below counts on.
    rig.main->ApplyDamage(10, attacker);
    Frame(engine);
    EXPECT_GT(Alpha(Left), Alpha(Top) + 0.3f);
    // Turning -90 degrees about the up axis swings the view from +Z to -X, where the attacker
    // stands.
    rig.player->transform().SetRotation(Math::AngleAxis(-90, Vec3(0, 1, 0)));
    Frame(engine);
    EXPECT_GT(Alpha(Top), Alpha(Left) + 0.3f) << "the flash stays where the attacker was on the screen";
    Wait(hud->flashTime);
    GameObject::Destroy(attacker);
    // 50 of 100 hit points lost: the lasting tint is half its full strength.
    EXPECT_NEAR(Alpha(Left), hud->woundedAlpha * 0.5f, 0.01f);
    // More than the 50 points left, so it kills; with no attacker given, there is no direction to
    // show.
    rig.main->ApplyDamage(100, nullptr);
    Frame(engine);
    EXPECT_FALSE(Shown(hud->panel)) << "a dead player sees the defeat window, not the read-outs";
}

}  // namespace
