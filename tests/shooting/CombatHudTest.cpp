#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Picture.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shooting/CameraControl.h"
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
        rig.rifle->fireRate = 0;
        rig.rifle->ammo = 50;
        GameObject* canvas = GameObject::Create("CombatHud");
        hud = canvas->AddComponent<CombatHud>();
        hud->player = Ref<PlayerCharacter>(rig.main);
        GameObject* panel = Child(canvas, "Panel");
        hud->panel = Ref<GameObject>(panel);
        hud->crosshair = Ref<GameObject>(Child(panel, "Crosshair"));
        hud->ammoText = Ref<Text>(Child(panel, "Ammo")->AddComponent<Text>());
        hud->reloadNotice = Ref<GameObject>(Child(panel, "Reloading"));
        hud->hitMarker = Ref<Image>(Child(panel, "Hit Marker")->AddComponent<Image>());
        hud->headShotCallout = Ref<GameObject>(Child(panel, "Head Shot"));
        for (const char* edge : {"Top", "Right", "Bottom", "Left"})
            hud->vignette.push_back(Ref<Image>(Child(panel, edge)->AddComponent<Image>()));
        hud->damageArrow = Ref<Image>(Child(panel, "Damage Arrow")->AddComponent<Image>());
        GameObject* health = Child(panel, "Health");
        hud->healthFill = Ref<Image>(Child(health, "Fill")->AddComponent<Image>());
        hud->healthText = Ref<Text>(Child(panel, "Health Points")->AddComponent<Text>());
        Frame(engine, 2);
    }
    // The player's choices are the process's: the next test starts from the defaults.
    ~CombatHudTest() override {
        CombatHud::crosshairStyle = CombatHud::CrosshairStyle::Cross;
        CombatHud::safeColors = false;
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

// Seen from behind the player, the view's centre is no aim point.
TEST_F(CombatHudTest, ThirdPersonShowsNoCrosshair) {
    auto* view = rig.camera->AddComponent<CameraControl>();
    view->playerObj = Ref<GameObject>(rig.player);
    Frame(engine, 2);
    EXPECT_TRUE(Shown(hud->crosshair));
    Press(engine, "ToggleCamera");
    ASSERT_TRUE(view->thirdPersonActive);
    EXPECT_FALSE(Shown(hud->crosshair));
    EXPECT_TRUE(Shown(hud->panel)) << "the rounds and hit points still show";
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

// Each hit points the arrow round the aim point at the attacker and flashes the edges
// toward him alone; both follow him as the player turns.
TEST_F(CombatHudTest, AHitPointsTheArrowAndFlashesTheEdgeTowardTheAttacker) {
    EXPECT_EQ(Alpha(Top) + Alpha(Right) + Alpha(Bottom) + Alpha(Left), 0) << "unhurt: no vignette";
    EXPECT_FALSE(Shown(Ref<GameObject>(hud->damageArrow->gameObject())));
    struct Case {
        const char* name;
        Vec3 attacker;  // the player looks along +z from the origin
        Edge strongest;
        float bearing;  // degrees clockwise from straight ahead
    };
    for (const Case& c :
         {Case{"ahead", Vec3(0, 0, 30), Top, 0}, Case{"right", Vec3(30, 5, 0), Right, 90},
          Case{"behind", Vec3(0, 0, -30), Bottom, 180}, Case{"left", Vec3(-30, 0, 0), Left, -90},
          Case{"ahead left", Vec3(-20, 0, 20), Top, -45}}) {
        SCOPED_TRACE(c.name);
        GameObject* attacker = GameObject::Create("Rifleman");
        attacker->transform().SetPosition(c.attacker);
        rig.main->ApplyDamage(1, attacker);
        Frame(engine);
        ASSERT_TRUE(Shown(Ref<GameObject>(hud->damageArrow->gameObject())));
        EXPECT_NEAR(Math::DeltaAngle(c.bearing, hud->damageArrow->rotation), 0, 1);
        EXPECT_GT(Alpha(c.strongest), 0.5f);
        EXPECT_EQ(Alpha(c.strongest == Top      ? Bottom
                        : c.strongest == Bottom ? Top
                        : c.strongest == Left   ? Right
                                                : Left),
                  0)
            << "the far edge flashes too";
        Wait(hud->flashTime);
        EXPECT_FALSE(Shown(Ref<GameObject>(hud->damageArrow->gameObject()))) << "the flash is over";
        EXPECT_EQ(Alpha(c.strongest), 0);
        GameObject::Destroy(attacker);
    }
    // One hit from the left, then the player turns to face the attacker before the flash
    // is over: the arrow and the flash move with the view, with no new hit.
    GameObject* attacker = GameObject::Create("Rifleman");
    attacker->transform().SetPosition(Vec3(-30, 0, 0));
    rig.main->ApplyDamage(1, attacker);
    Frame(engine);
    EXPECT_GT(Alpha(Left), Alpha(Top) + 0.3f);
    rig.player->transform().SetRotation(Math::AngleAxis(-90, Vec3(0, 1, 0)));
    Frame(engine);
    EXPECT_NEAR(hud->damageArrow->rotation, 0, 1) << "the arrow stays on the attacker";
    EXPECT_GT(Alpha(Top), Alpha(Left) + 0.3f) << "the flash stays where the attacker was on the screen";
    GameObject::Destroy(attacker);
    // A hit from nowhere in particular shows on every edge and points nowhere.
    rig.main->ApplyDamage(1, nullptr);
    Frame(engine);
    for (Edge e : {Top, Right, Bottom, Left}) EXPECT_GT(Alpha(e), 0.5f) << "edge " << e;
    EXPECT_FALSE(Shown(Ref<GameObject>(hud->damageArrow->gameObject())));
}

// The hit points show as a number and a bar that changes colour as they fall; from half
// health down a faint red tint stays all round.
TEST_F(CombatHudTest, HitPointsShowAsANumberAndABarAndABadlyHurtPlayerSeesRedEdges) {
    struct Case {
        float hitPoints;
        const char* text;
        Color color;
        float tint;  // share of woundedAlpha
    };
    for (const Case& c : {Case{100, "100", hud->healthyColor, 0}, Case{70.5f, "71", hud->healthyColor, 0},
                          Case{30, "30", hud->hurtColor, 0.4f}, Case{10, "10", hud->criticalColor, 0.8f}}) {
        SCOPED_TRACE(c.text);
        rig.main->hitPoints = c.hitPoints;
        Wait(hud->flashTime);
        EXPECT_EQ(hud->healthText->text, c.text);
        EXPECT_NEAR(hud->healthFill->fillAmount, c.hitPoints / 100, 0.001f);
        EXPECT_EQ(hud->healthFill->color, c.color);
        for (Edge e : {Top, Right, Bottom, Left}) EXPECT_NEAR(Alpha(e), hud->woundedAlpha * c.tint, 0.01f);
    }
    rig.main->ApplyDamage(100, nullptr);
    Frame(engine);
    EXPECT_FALSE(Shown(hud->panel)) << "a dead player sees the defeat window, not the read-outs";
}

// The player's crosshair shape and marker palette from the options: the chosen picture
// shows, and without red a kill marker and the edges toward an attacker take the safe colours.
TEST_F(CombatHudTest, TheChosenCrosshairAndPaletteShow) {
    auto cross = std::make_shared<Picture>(Picture{"cross"});
    hud->dotPicture = std::make_shared<Picture>(Picture{"dot"});
    hud->circlePicture = std::make_shared<Picture>(Picture{"circle"});
    Image* sight = hud->crosshair->AddComponent<Image>();
    sight->picture = cross;
    struct Case {
        CombatHud::CrosshairStyle style;
        bool safe;
        const char* picture;
        Color kill, flash;
    };
    for (const Case& c :
         {Case{CombatHud::CrosshairStyle::Dot, false, "dot", hud->killColor, hud->flashColor},
          Case{CombatHud::CrosshairStyle::Circle, true, "circle", hud->safeKillColor, hud->safeFlashColor},
          Case{CombatHud::CrosshairStyle::Cross, true, "cross", hud->safeKillColor, hud->safeFlashColor},
          Case{CombatHud::CrosshairStyle::Cross, false, "cross", hud->killColor, hud->flashColor}}) {
        SCOPED_TRACE(c.picture + std::string(c.safe ? ", safe colours" : ""));
        CombatHud::crosshairStyle = c.style;
        CombatHud::safeColors = c.safe;
        Frame(engine);
        ASSERT_TRUE(sight->picture);
        EXPECT_EQ(sight->picture->name, c.picture);
        Ref<GameObject> enemy(AddEnemy(10, 10, false)->gameObject());
        rig.rifle->bulletsLeft = 5;
        Press(engine, "Fire");
        ASSERT_TRUE(Shown(Ref<GameObject>(hud->hitMarker->gameObject())));
        EXPECT_NEAR(hud->hitMarker->color.r, c.kill.r, 0.001f);
        EXPECT_NEAR(hud->hitMarker->color.g, c.kill.g, 0.001f);
        EXPECT_NEAR(hud->hitMarker->color.b, c.kill.b, 0.001f);
        rig.main->ApplyDamage(1, nullptr);
        Frame(engine);
        Color edge = hud->vignette[Top]->color;
        edge.a = c.flash.a;
        EXPECT_EQ(edge, c.flash);
        Wait(hud->calloutTime);
        GameObject::Destroy(enemy.Get());
        Frame(engine);
    }
    // No picture for a style keeps the cross.
    hud->dotPicture = nullptr;
    CombatHud::crosshairStyle = CombatHud::CrosshairStyle::Dot;
    Frame(engine);
    EXPECT_EQ(sight->picture, cross);
}

}  // namespace
