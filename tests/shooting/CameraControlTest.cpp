/*
 * Drives the view camera through simulated input and whole engine frames, then reads back its
 * position, roll and state flags. The fixture starts in first person; third-person tests press the
 * toggle, let the distance settle, and go on from there. The same button enters third person,
 * returns on a tap and orbits while held, so tests that loop over cases on one rig must be back in
 * first person before the next case. Tests that need a start of their own build a second engine
 * and rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/fps/ThirdPersonBody.h"
#include "platform/math/Math.h"
#include "shooting/CameraControl.h"
#include "shooting/ShootingRig.h"
#include "support/LogCapture.h"

using namespace shooting_test;

namespace {

// The view camera on the game's player rig, standing on open ground facing +Z. A
// shoulder height of 0.5 m and no sideways offset keep the third-person camera straight
// behind the player.
class CameraControlTest : public ::testing::Test {
protected:
    // The player and the offset are set before the first frame runs, so the view never works with
    // other values. Tests begin two frames in, still within the first second that
    // RollLevelsQuicklyInTheFirstSecondAfterALoad looks at.
    CameraControlTest() {
        view = rig.camera->AddComponent<CameraControl>();
        view->playerObj = Ref<GameObject>(rig.player);
        view->offset = Vec2(0, 0.5f);
        Frame(engine, 2);
    }

    Vec3 CameraPos() const { return rig.camera->transform().position(); }
    Vec3 PlayerPos() const { return rig.player->transform().position(); }
    // The camera's roll in degrees, -180..180.
    float Roll() const { return Math::DeltaAngle(0, rig.camera->transform().localEulerAngles().z); }

    // Works only from first person, since in third person the same press starts the return. The
    // default 120 frames let the distance ease out to its resting 6.5 m; pass fewer when the
    // distance does not matter.
    void EnterThirdPerson(int settleFrames = 120) {
        Press(engine, "ToggleCamera");
        Frame(engine, settleFrames);
    }
    // Leaves the button down on return, so a Release has to follow before the button can be
    // pressed anew.
    void Hold(const char* button, int frames) {
        Input::SetButton(button, true);
        Frame(engine, frames);
    }
    void Release(const char* button, int frames = 1) {
        Input::SetButton(button, false);
        Frame(engine, frames);
    }

    // The order matters: the engine is constructed before the rig, and the constructor body then
    // attaches the view to the finished rig.
    Engine engine;
    ShootingRig rig = MakeShootingRig();
    CameraControl* view = nullptr;
};

// ---- First person ----

TEST_F(CameraControlTest, FirstPersonSitsAtTheHeadShiftedByTheLean) {
    struct Case {
        const char* lean;
        float x;  // metres to the player's right
    };
    for (Case c : {Case{nullptr, 0}, Case{"LeanRight", 0.5f}, Case{"LeanLeft", -0.5f}}) {
        if (c.lean) Input::SetButton(c.lean, true);
        Frame(engine, 60);
        // The player faces +Z, so his right is +X and a lean shifts the head along world x. Its
        // height above his position is the walker's current midPos.
        const Vec3 head = PlayerPos() + Vec3(c.x, rig.walker->midPos, 0);
        EXPECT_NEAR(CameraPos().x, head.x, 0.01f) << (c.lean ? c.lean : "upright");
        EXPECT_NEAR(CameraPos().y, head.y, 0.01f) << (c.lean ? c.lean : "upright");
        EXPECT_LT(Math::Distance(rig.rig->transform().position(), CameraPos()), 1e-4f)
            << "the rig moves with it";
        if (c.lean) Input::SetButton(c.lean, false);
        // Lets the lean run out, so the next case starts upright.
        Frame(engine, 60);
    }
}

TEST_F(CameraControlTest, WalkingBobScalesWithTheSightsBobAmounts) {
    for (float amount : {0.0f, 1.0f, 2.0f}) {
        // The bob animation runs whatever this amount is; the amount only scales what reaches the
        // camera. That is why an amount of 0 still has to pass the check below that the view bobs.
        rig.sights->camPositionBobAmt = Vec3(amount);
        Input::SetAxis("Vertical", 1);
        Frame(engine, 20);
        const Vec3 bob = rig.bob->camPosAnim;
        // Without a real bob the scaled comparisons would hold for any amount, so the test stops
        // here if the walk produces none.
        ASSERT_GT(std::abs(bob.x) + std::abs(bob.y), 1e-3f) << "walking bobs the view";
        // Measured from the smoothed follow point instead of the player, which leaves just the bob
        // sideways and the bob plus dampOrg in height.
        const Vec3 rel = CameraPos() - view->tempLerpPos;
        const Vec3 right = rig.player->transform().right();
        EXPECT_NEAR(Math::Dot(rel, right), bob.x * amount, 1e-4f) << "amount " << amount;
        EXPECT_NEAR(rel.y, view->dampOrg + bob.y * amount, 1e-4f) << "amount " << amount;
    }
}

TEST_F(CameraControlTest, LeanAndStrafeRollTheViewAndTheRollLevelsOut) {
    rig.sights->camAngleBobAmt = Vec3(0);  // keep the step sway out of the roll
    // Takes out roll from turning the look as well, so that lean and strafe are the only sources
    // left.
    rig.sights->lookRoll = 0;
    struct Case {
        const char* button;  // held
        float strafe;        // "Horizontal" axis
        float roll;          // settled roll, degrees
    };
    const Case cases[] = {
        {"LeanRight", 0, -3},  // 3 degrees per unit of lean
        {"LeanLeft", 0, 3},
        {nullptr, 1, -1},  // walkStrafeRoll 1 per unit of strafe
        {nullptr, 0, 0},
    };
    Frame(engine, 60);  // past the first second's quick levelling
    for (const Case& c : cases) {
        if (c.button) Input::SetButton(c.button, true);
        Input::SetAxis("Horizontal", c.strafe);
        Frame(engine, 120);
        // A roll to the right is negative. Roll() brings an angle such as 357 to -3, so the signed
        // values compare directly.
        EXPECT_NEAR(Roll(), c.roll, 0.1f) << (c.button ? c.button : "strafe") << " " << c.strafe;
        if (c.button) Input::SetButton(c.button, false);
        Input::SetAxis("Horizontal", 0);
        // Levelling gets twice the frames of the roll itself and a tighter tolerance, so nothing
        // carries over into the next case.
        Frame(engine, 240);
        EXPECT_NEAR(Roll(), 0, 0.05f) << "levelled after " << (c.button ? c.button : "strafe");
    }
}

TEST_F(CameraControlTest, RollLevelsQuicklyInTheFirstSecondAfterALoad) {
    // The fixture has run only two frames, so the quick speed still applies; 60 more take the view
    // past the first second and down to the sights' own speed.
    EXPECT_FLOAT_EQ(view->returnSpeedAmt, 32);
    Frame(engine, 60);
    EXPECT_FLOAT_EQ(view->returnSpeedAmt, rig.sights->rollReturnSpeed);
}

// ---- Switching views ----

// Behind the player his body holds the current rifle (the figure of that weapon's slot)
// and the rifle held before the eyes is not drawn; back in first person it is the other way.
TEST_F(CameraControlTest, APressEntersThirdPersonAndATapReturns) {
    auto* body = rig.player->AddComponent<ThirdPersonBody>();
    view->PlayerBodyComponent = Ref<ThirdPersonBody>(body);
    const int slot = rig.weapons->currentWeapon;
    ASSERT_GE(slot, 0);
    // Room for the current slot and the one after it: slot 1 needs indexes 1 and 2, so a size of
    // 3. The second figure shows that only the current weapon's body is switched on.
    body->models.resize(static_cast<size_t>(slot) + 2);
    for (int i : {slot, slot + 1}) {
        GameObject* figure = GameObject::Create("Figure " + std::to_string(i), &rig.player->transform());
        // Both figures start hidden, so one that is active later was switched on by the view.
        figure->SetActive(false);
        body->models[static_cast<size_t>(i)] = Ref<GameObject>(figure);
    }
    // These references point into the models vector, so it must not be resized while they are in
    // use.
    const Ref<GameObject>& carrier = body->models[static_cast<size_t>(slot)];
    const Ref<GameObject>& other = body->models[static_cast<size_t>(slot) + 1];
    GameObject* heldView = rig.weaponCamera->gameObject();
    // The button is set down and kept down, because the next checks are about the frame of the
    // press itself, before any release.
    Input::SetButton("ToggleCamera", true);
    Frame(engine);
    EXPECT_TRUE(view->thirdPersonActive) << "on the press itself";
    EXPECT_TRUE(view->tpState);
    EXPECT_FALSE(rig.sway->enabled()) << "no weapon sway in third person";
    EXPECT_FALSE(heldView->activeSelf()) << "the first-person rifle is drawn in third person";
    EXPECT_TRUE(carrier->activeSelf()) << "no body holding the current rifle";
    EXPECT_FALSE(other->activeSelf());
    // This release ends a press of one frame, short enough for a tap, but it belongs to the press
    // that entered and so must not start the return.
    Release("ToggleCamera", 120);
    EXPECT_TRUE(view->thirdPersonActive);
    EXPECT_FALSE(view->tpSwitching) << "the entering press never also starts the return";
    EXPECT_NEAR(view->smoothedDistance, 6.5f, 0.01f) << "0.65 x maxZoom";
    EXPECT_NEAR(CameraPos().z, PlayerPos().z - 6.5f, 0.05f) << "behind the player";
    EXPECT_NEAR(CameraPos().y, PlayerPos().y + 0.5f, 0.05f) << "at shoulder height";

    Press(engine, "ToggleCamera");  // a tap
    EXPECT_TRUE(view->tpSwitching);
    float lastDistance = view->smoothedDistance;
    int frames = 0;
    // Keeps the distance from before the frame that ends third person. The cap of 300 frames stops
    // a return that never completes from hanging the test; the check after the loop then fails.
    while (view->thirdPersonActive && frames++ < 300) {
        lastDistance = view->smoothedDistance;
        Frame(engine);
    }
    EXPECT_FALSE(view->thirdPersonActive);
    EXPECT_LT(lastDistance, 0.85f + 0.2f) << "completes once below tpModeSwitchZoomDist + 0.2";
    EXPECT_FALSE(view->tpSwitching);
    // Has to be read before another frame runs, since the current time would move on past the
    // stamp.
    EXPECT_FLOAT_EQ(body->tpswitchTime, Time::time()) << "stamped when the return completes";
    Frame(engine, 60);
    EXPECT_FALSE(view->tpState);
    EXPECT_TRUE(heldView->activeSelf());
    EXPECT_FALSE(carrier->activeSelf()) << "the body is drawn round the first-person view";
    EXPECT_TRUE(rig.sway->enabled());
    EXPECT_FALSE(rig.look->thirdPerson);
    EXPECT_NEAR(CameraPos().y, PlayerPos().y + rig.walker->midPos, 0.01f) << "back at the head";
}

TEST_F(CameraControlTest, EnteringStartsCloseAndNearerStillWhileSprinting) {
    struct Case {
        bool sprint;
        float start;
    };
    // The start distance can only be seen on the entering frame, so each case gets a fresh engine
    // and rig. With a smoothed frame time of 1/60 s the easing factor is 0.15, which gives 0.45 +
    // 0.15 x 6.05 = 1.3575 when standing and 0.3 + 0.15 x 6.2 = 1.23 when sprinting.
    for (Case c : {Case{false, 0.45f}, Case{true, 0.3f}}) {
        Engine fresh;
        ShootingRig r = MakeShootingRig();
        auto* v = r.camera->AddComponent<CameraControl>();
        v->playerObj = Ref<GameObject>(r.player);
        Input::SetAxis("Vertical", c.sprint ? 1.0f : 0.0f);
        Input::SetButton("Sprint", c.sprint);
        Frame(fresh, 30);
        // Sprinting needs forward movement as well as the button; if it did not start, the
        // distance below would test the wrong case.
        ASSERT_EQ(r.walker->sprintActive, c.sprint);
        Input::SetButton("ToggleCamera", true);
        Frame(fresh);
        // The first frame already eases toward 6.5 by 9 x the smoothed frame time.
        const float expected = Math::Lerp(c.start, 6.5f, 9 * Time::smoothDeltaTime());
        EXPECT_NEAR(v->smoothedDistance, expected, 1e-4f) << "sprint " << c.sprint;
    }
}

TEST_F(CameraControlTest, HoldingTheToggleOrbitsAndTheWheelZoomsWithinLimits) {
    EnterThirdPerson();
    Hold("ToggleCamera", 40);  // longer than a tap
    ASSERT_TRUE(view->rotating);
    struct Case {
        float wheel;
        float distance;
    };
    // The cases build on each other from 6.5. The first step gives 6.5 - 5 = 1.5, the next would
    // give -3.5 and is held at 1.45, then 1.45 + 15 is held at 10, and 10 - 2.5 = 7.5.
    const Case cases[] = {{1, 1.5f}, {1, 1.45f}, {-3, 10}, {0.5f, 7.5f}};  // 5 m per axis unit
    for (Case c : cases) {
        Input::AddAxisDelta("Mouse Scroll Wheel", c.wheel);
        Frame(engine);
        EXPECT_NEAR(view->zoomDistance, c.distance, 1e-4f) << "wheel " << c.wheel;
    }
    Release("ToggleCamera");
    EXPECT_FALSE(view->rotating);
    EXPECT_TRUE(view->thirdPersonActive) << "a long hold is no tap";
    EXPECT_FALSE(view->tpSwitching);
    // If this step still counted, the distance would drop from 7.5 to 2.5.
    Input::AddAxisDelta("Mouse Scroll Wheel", 1);
    Frame(engine);
    EXPECT_NEAR(view->zoomDistance, 7.5f, 1e-4f) << "the wheel zooms only while orbiting";
}

TEST_F(CameraControlTest, OrbitingMovesTheCameraAloneAndAimingMovesTheRig) {
    EnterThirdPerson();
    // No input is given after entering, so the player stands still and the camera circles him
    // without turning the rig.
    EXPECT_TRUE(view->idleRotating) << "standing still orbits";
    EXPECT_FALSE(view->angleState);
    EXPECT_TRUE(rig.look->tpIdleCamRotate);
    Input::SetButton("Fire", true);  // firing aims: the rig is placed and the camera rides on it
    Frame(engine, 2);
    EXPECT_TRUE(view->angleState);
    EXPECT_FALSE(rig.look->tpIdleCamRotate);
    EXPECT_LT(Math::Distance(rig.rig->transform().position(), CameraPos()), 1e-4f);
}

TEST_F(CameraControlTest, PitchStaysWithinItsLimits) {
    // Wider than the view's own range of -25 to 85, so that the look's limits do not hold the
    // pitch before the view does.
    rig.look->minimumY = -120;
    rig.look->maximumY = 120;
    EnterThirdPerson(10);
    struct Case {
        float pitch;
        float vertical;
    };
    for (Case c : {Case{100, 85}, Case{-100, -25}, Case{30, 30}}) {
        // Sets the pitch directly instead of through mouse input; one frame is enough for the view
        // to take it over and limit it.
        rig.look->rotationY = c.pitch;
        Frame(engine);
        EXPECT_FLOAT_EQ(view->vertical, c.vertical) << "pitch " << c.pitch;
    }
}

TEST_F(CameraControlTest, AimingInThirdPersonZoomsInOrHandsOverToFirstPerson) {
    struct Case {
        bool fpZoomForTp;
    };
    for (Case c : {Case{false}, Case{true}}) {
        // Chooses between the two ways of aiming: the camera moves in to minZoom but stays behind
        // the player, or the view changes to first person until aiming ends.
        rig.rifle->fpZoomForTp = c.fpZoomForTp;
        EnterThirdPerson();
        // Taken before aiming, because leaving the aim has to bring back this same distance, not a
        // default one.
        const float before = view->zoomDistance;
        Press(engine, "Zoom");
        ASSERT_TRUE(rig.main->zoomed);
        if (c.fpZoomForTp) {
            EXPECT_FALSE(view->thirdPersonActive) << "a scoped weapon aims in first person";
            EXPECT_TRUE(view->tpScopeState);
        } else {
            EXPECT_TRUE(view->thirdPersonActive);
            EXPECT_FLOAT_EQ(view->zoomDistance, view->minZoom);
        }
        // Zoom works as a toggle, so a second press ends the aim. Third person must be back at
        // once, while the distance is given 60 frames.
        Press(engine, "Zoom");
        ASSERT_FALSE(rig.main->zoomed);
        EXPECT_TRUE(view->thirdPersonActive) << "fpZoomForTp " << c.fpZoomForTp;
        Frame(engine, 60);
        EXPECT_NEAR(view->zoomDistance, before, 1e-4f) << "fpZoomForTp " << c.fpZoomForTp;
        // Back to first person for the next case.
        Press(engine, "ToggleCamera");
        Frame(engine, 200);
        // An ASSERT, because the next case's toggle press would start a return instead of entering
        // if the view were still behind the player.
        ASSERT_FALSE(view->thirdPersonActive);
    }
}

TEST_F(CameraControlTest, ThirdPersonCanBeSwitchedOff) {
    view->allowThirdPerson = false;
    Press(engine, "ToggleCamera");
    EXPECT_FALSE(view->thirdPersonActive);
    view->allowThirdPerson = true;
    // Set before entering, so the way in still works and only the way back is blocked.
    view->allowFirstPerson = false;
    EnterThirdPerson();
    Press(engine, "ToggleCamera");
    Frame(engine, 120);
    EXPECT_TRUE(view->thirdPersonActive) << "no way back without allowFirstPerson";
}

// ---- Walls ----

TEST_F(CameraControlTest, WallsPullTheCameraInAtOnceAndReleaseItGently) {
    struct Case {
        const char* tag;
        bool pushes;
    };
    for (Case c : {Case{"Untagged", true}, Case{CameraControl::kUsableTag, false},
                   Case{CameraControl::kNoHitMarkTag, false}}) {
        EnterThirdPerson();
        // currentDistance is a correction to the wanted distance: 0 means nothing is in the way,
        // and a negative value pulls the camera in. For a wall 3 m behind and a wanted 6.5 m it
        // has to be about 3 - 6.5 = -3.5 or lower.
        ASSERT_NEAR(view->currentDistance, 0, 1e-4f);
        const Ref<GameObject> wall(
            MakeBox("Wall", PlayerPos() + Vec3(0, 0, -3), Vec3(20, 20, 0.2f))->gameObject());
        wall->tag = c.tag;
        Frame(engine);
        if (!c.pushes) {
            EXPECT_FLOAT_EQ(view->targetDistance, 0) << c.tag;
            EXPECT_NEAR(view->currentDistance, 0, 1e-4f) << c.tag;
        } else {
            EXPECT_LT(view->targetDistance, -3) << "the wall is 3 m behind, the camera wants 6.5";
            EXPECT_LE(view->currentDistance, view->targetDistance + 0.5f) << "within 0.5 at once";
            Frame(engine, 60);
            EXPECT_NEAR(view->currentDistance, view->targetDistance, 0.01f);
            // The wall is 0.2 m thick and centred 3 m back, so its near face is 2.9 m behind the
            // player.
            EXPECT_GT(CameraPos().z, PlayerPos().z - 2.9f) << "in front of the wall";
            GameObject::Destroy(wall.Get());
            Frame(engine, 2);
            EXPECT_LT(view->currentDistance, -1) << "eases back out, not at once";
            Frame(engine, 120);
            EXPECT_NEAR(view->currentDistance, 0, 0.01f);
        }
        // The reference turns false once its object is destroyed, so this only removes a wall the
        // pushing case has not already removed.
        if (wall) GameObject::Destroy(wall.Get());
        Press(engine, "ToggleCamera");
        Frame(engine, 200);
    }
}

// ---- Pause and landing ----

TEST_F(CameraControlTest, ThePausedViewHoldsStill) {
    Frame(engine, 30);
    const Vec3 follow = view->tempLerpPos;
    const Vec3 rigLocal = rig.rig->transform().localPosition();
    Time::SetTimeScale(0);
    // The move happens while time stands still. A view that kept following would shift its follow
    // point by these 3 m.
    rig.player->transform().SetPosition(PlayerPos() + Vec3(3, 0, 0));  // carried along as children
    Frame(engine, 10);
    EXPECT_LT(Math::Distance(view->tempLerpPos, follow), 1e-6f) << "no follow while paused";
    // Compared in local space, since the rig's world position moves along with the player.
    EXPECT_LT(Math::Distance(rig.rig->transform().localPosition(), rigLocal), 1e-6f);
    Time::SetTimeScale(1);
    // With time running again the follow point must catch up with the move made during the pause.
    Frame(engine, 60);
    EXPECT_NEAR(view->tempLerpPos.x, PlayerPos().x, 0.01f);
    EXPECT_NEAR(CameraPos().x, PlayerPos().x, 0.01f);
}

TEST_F(CameraControlTest, ALandingDipsTheWeaponAThirdAsMuchWhileAiming) {
    struct Case {
        bool zoomed;
        float deepest = 0;
    };
    // Both cases start with deepest at 0 and fill it in during the loop; the array is not const
    // because the ratio is taken afterwards.
    Case cases[] = {{false}, {true}};
    for (Case& c : cases) {
        Engine fresh;
        ShootingRig r = MakeShootingRig(Vec3(0, 4, 0));  // dropped from 3 m
        r.camera->AddComponent<CameraControl>()->playerObj = Ref<GameObject>(r.player);
        bool airborne = false;
        for (int i = 0; i < 120; ++i) {
            // Written before each frame, so the aiming state going into the frame is fixed
            // whatever the frame before did to it.
            r.main->zoomed = c.zoomed;
            Frame(fresh);
            // Stays set once the fall has passed 1.25, so a dip from before the real fall is not
            // counted and the landing frames still are. jumpAmt goes negative in a dip, so the
            // minimum is the deepest point.
            airborne |= r.walker->fallingDistance > 1.25f;
            if (airborne) c.deepest = std::min(c.deepest, r.sights->jumpAmt);
        }
        EXPECT_TRUE(r.walker->grounded);
        EXPECT_FLOAT_EQ(r.sights->jumpAmt, 0) << "over after 0.35 s";
    }
    // Makes sure the dip is real before the ratio is read; a depth near 0 would make it
    // meaningless. Depths of -0.06 and -0.02, for example, give 1/3.
    EXPECT_LT(cases[0].deepest, -0.04f);
    EXPECT_NEAR(cases[1].deepest / cases[0].deepest, 1.0f / 3, 0.01f);
}

TEST_F(CameraControlTest, NoDipRightAfterThePlayerWasPlaced) {
    Engine fresh;
    ShootingRig r = MakeShootingRig(Vec3(0, 4, 0));
    r.camera->AddComponent<CameraControl>()->playerObj = Ref<GameObject>(r.player);
    Frame(fresh);
    // Starts from the same height as the landing test, which does dip, so what differs here is the
    // recent move.
    r.main->MovePlayer(Vec3(0, 2.5f, 0), Quat(1, 0, 0, 0));  // lands within 0.75 s of the move
    float deepest = 0;
    for (int i = 0; i < 40; ++i) {
        Frame(fresh);
        deepest = std::min(deepest, r.sights->jumpAmt);
    }
    EXPECT_FLOAT_EQ(deepest, 0);
}

TEST(CameraControlSetUpTest, AMissingRigPartIsNamedAndTheViewLeftAlone) {
    Engine engine;
    // Created before the rig and the view, so messages logged during their set-up are captured
    // too.
    LogCapture log;
    ShootingRig r = MakeShootingRig();
    // Takes away the bob animation but leaves the camera rig's object standing, so exactly one
    // part is missing.
    GameObject::Destroy(r.bob);
    // playerObj is left unset here, unlike in the fixture, so the check below shows that the view
    // looks it up itself even though the rest of its set-up cannot finish.
    auto* v = r.camera->AddComponent<CameraControl>();
    const Vec3 before = r.camera->transform().position();
    Frame(engine, 5);
    EXPECT_TRUE(log.Contains("no CameraAnimation on the camera rig")) << (log.all.empty() ? "" : log.all[0]);
    EXPECT_EQ(v->playerObj.Get(), r.player) << "found above the camera";
    EXPECT_LT(Math::Distance(r.camera->transform().position(), before), 0.05f);
}

}  // namespace
