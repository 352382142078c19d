/*
 * Fires replay bullets through ShootBullet and checks, frame by frame, what becomes of the bullet,
 * the follow camera, the scope, the shot effects and the game clock. FireBullet sets the time
 * scale to 0, and the sequence then passes from Launch through Flight to Done on real time, so the
 * tests move it on by stepping the engine and reading State. Reaching Done gives the clock back at
 * once, while the follow camera stays on for kCameraOffTime more.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/math/Math.h"
#include "shooting/ShootBullet.h"
#include "shooting/ShootingRig.h"
#include "support/LogCapture.h"

using namespace shooting_test;

namespace {

// Faces world +z, so the bullet's own axes line up with the world's and its local offsets can be
// read as world offsets.
const Quat kAlongZ = Math::LookRotation(Vec3(0, 0, 1));

// The mission scene's bullet camera with the game's own bullet template, a follow camera
// that starts off, and the player with a scoped rifle.
class ShootBulletTest : public ::testing::Test {
protected:
    // ASSERT macros return from the function they stand in, which a constructor does not allow, so
    // a content folder that fails to open is recorded by EXPECT and the set-up carries on.
    ShootBulletTest() {
        std::string error;
        EXPECT_TRUE(folder.Open(std::filesystem::path(SNIPER_TEST_FIXTURES) / "../../content", error))
            << error;
        engine.SetContent(&folder);
        bulletCam = GameObject::Create("BulletCam")->AddComponent<Camera>();
        // Above the rig's weapon camera, which has depth 1.
        bulletCam->depth = 5;
        bulletCam->SetEnabled(false);
        shoot = GameObject::Create("Bullet Camera")->AddComponent<ShootBullet>();
        shoot->BulletCam = Ref<Camera>(bulletCam);
        Frame(engine);
    }

    // Steps frames while the sequence is in `phase`; returns how many.
    int RunWhile(int phase, int cap = 1000) {
        // The cap turns a phase that never ends into a failed check in the caller instead of a
        // hung test; 1000 frames are about 16.7 s, well over the 2 s launch or flight.
        int frames = 0;
        while (shoot->State == phase && frames < cap) {
            Frame(engine);
            ++frames;
        }
        return frames;
    }

    ContentFolder folder;  // outlives the engine
    Engine engine;
    // Members are initialised in declaration order: the rig's objects need a live engine, and
    // AddScope hangs its handler on the rig's rifle, so engine, rig and scope must stay in this
    // order.
    ShootingRig rig = MakeShootingRig();
    Scope scope = AddScope(rig);
    Camera* bulletCam = nullptr;
    ShootBullet* shoot = nullptr;
};

// The tolerance holds for each axis on its own, not for the distance between the points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(ShootBulletTest, FlightRunsOnRealTimeWhileTheGameIsFrozenThenRestoresIt) {
    LogCapture log;
    shoot->FireBullet(Vec3(0, 1, 0), Vec3(0, 1, 20), kAlongZ);
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_TRUE(shoot->Bullet);
    ASSERT_TRUE(shoot->Model) << "the template has a \"Model\" child";
    // A second reference to the bullet, kept so that its destruction can still be seen at the end
    // of the test.
    const Ref<GameObject> bullet = shoot->Bullet;
    ExpectNear(bullet->transform().position(), Vec3(0, 1, -0.8f), 1e-4f, "launch start");
    ExpectNear(shoot->StartPos, Vec3(0, 1, 0.6f), 1e-4f, "flight start");
    EXPECT_FLOAT_EQ(shoot->StartToTargetTime, 2);
    EXPECT_TRUE(bulletCam->enabled());
    Camera* own = bullet->GetComponentInChildren<Camera>(true);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->gameObject()->activeInHierarchy()) << "the bullet's own camera is shown";

    const float frozenAt = Time::time();
    Frame(engine, 60);  // 1 s of real time into the 2 s launch
    EXPECT_EQ(Time::time(), frozenAt) << "game time stands still";
    EXPECT_EQ(shoot->State, ShootBullet::Launch);
    // The launch creeps from z = -0.8 to z = 0.6 in 2 s, so after 1 s the bullet is at (-0.8 +
    // 0.6) / 2 = -0.1.
    ExpectNear(bullet->transform().position(), Vec3(0, 1, -0.1f), 1e-3f, "half way through the launch creep");
    ExpectNear(bulletCam->transform().position(), bullet->transform().TransformPoint(Vec3(-0.15f, 0, -0.35f)),
               1e-4f, "camera beside the bullet");
    ExpectNear(bulletCam->transform().forward(), Vec3(0, 0, 1), 1e-4f, "camera looks along the shot");
    // 60 * 10 = 600 degrees, which is one full turn and 240 more.
    EXPECT_NEAR(shoot->Model->transform().localEulerAngles().z, 240, 0.5f) << "60 frames of 10 degrees";

    RunWhile(ShootBullet::Launch);
    Frame(engine, 60);  // half of the 2 s flight
    // The flight covers 20 - 0.6 = 19.4 m in 2 s, so half way is z = 10.3. One frame moves the
    // bullet about 0.16 m, and the tolerance of 0.2 allows for being one frame off.
    EXPECT_NEAR(bullet->transform().position().z, 0.6f + 19.4f * 0.5f, 0.2f);
    EXPECT_GT(bullet->transform().InverseTransformPoint(bulletCam->transform().position()).x, -0.15f)
        << "the camera slides forward and right along the bullet";
    EXPECT_EQ(Time::time(), frozenAt);

    RunWhile(ShootBullet::Flight);
    EXPECT_EQ(shoot->State, ShootBullet::Done);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(bullet) << "the bullet is destroyed with its camera";
    EXPECT_TRUE(log.Contains("finaly bullet destroyed"));
    EXPECT_TRUE(shoot->showing());
    // Stops one frame short of the camera's time, so the two frames stepped below carry it over
    // the limit and pin the switch-off to that moment.
    Frame(engine, static_cast<int>(ShootBullet::kCameraOffTime * 60) - 1);
    EXPECT_TRUE(bulletCam->enabled()) << "the target stays in view while it falls";
    EXPECT_NE(Time::time(), frozenAt) << "the game runs again: the target can fall";
    Frame(engine, 2);
    EXPECT_FALSE(bulletCam->enabled()) << "then the follow camera hands the view back";
    EXPECT_FALSE(shoot->showing());
}

TEST_F(ShootBulletTest, ShortFlightsFinishAtOnceAndKeepTheCameraStill) {
    struct Case {
        float distance;
        bool oneFrame;     // the flight ends on its first frame
        bool cameraMoves;  // the camera moves during the flight phase
    };
    // The flight starts 0.6 m ahead of the muzzle, as in the test above. A target at 0 is already
    // behind that point and ends the flight in one frame; 1.5 m leaves a short flight with a still
    // camera; 20 m is long enough for the camera to slide.
    for (Case c : {Case{0, true, false}, Case{1.5f, false, false}, Case{20, false, true}}) {
        shoot->FireBullet(Vec3(0, 1, 0), Vec3(0, 1, c.distance), kAlongZ);
        RunWhile(ShootBullet::Launch);
        // Taken once the launch is over, because the camera travels with the bullet during the
        // launch and that movement must not count.
        const Vec3 cameraAtLaunchEnd = bulletCam->transform().position();
        bool moved = false;
        int flightFrames = 0;
        while (shoot->State == ShootBullet::Flight && flightFrames < 1000) {
            Frame(engine);
            ++flightFrames;
            // Compared with the launch end, not with the previous frame, and kept once true, so a
            // slide too slow to show in a single frame still counts when it adds up.
            moved |= Math::Distance(bulletCam->transform().position(), cameraAtLaunchEnd) > 1e-5f;
        }
        EXPECT_EQ(shoot->State, ShootBullet::Done) << "distance " << c.distance;
        EXPECT_EQ(flightFrames == 1, c.oneFrame)
            << "distance " << c.distance << ", " << flightFrames << " frames";
        EXPECT_EQ(moved, c.cameraMoves) << "distance " << c.distance;
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST_F(ShootBulletTest, ScopeIsHiddenForTheFlightAndComesBackAsItWas) {
    struct Case {
        bool scopeOn;
        bool overlayAfter, weaponCameraAfter;
        float sliderAfter;
    };
    // Both cases set the slider to 30 before the shot. With the scope on, 30 comes back along with
    // the overlay; with it off, the slider ends at kResetFov and the weapon camera stays on.
    for (Case c : {Case{true, true, false, 30}, Case{false, false, true, ScopeHandler::kResetFov}}) {
        // The button toggles, so it is pressed only when the shared flag differs from the case: on
        // for the first case, off again for the second.
        if (ScopeHandler::toggleZoom != c.scopeOn) Press(engine, "Zoom");
        scope.slider->SetValue(30);
        shoot->FireBullet(Vec3(0, 1, 0), Vec3(0, 1, 5), kAlongZ);
        Frame(engine);
        EXPECT_FALSE(scope.overlay->activeSelf()) << "scope " << c.scopeOn;
        EXPECT_EQ(rig.weaponCamera->enabled(), !c.scopeOn) << "the weapon camera is left as it was";
        RunWhile(ShootBullet::Launch);
        RunWhile(ShootBullet::Flight);
        Frame(engine);
        EXPECT_FALSE(scope.overlay->activeSelf()) << "no scope picture over the fall, scope " << c.scopeOn;
        // One frame has passed since the flight ended, so this steps beyond the time the follow
        // camera stays on; only then may the scope picture return.
        Frame(engine, static_cast<int>(ShootBullet::kCameraOffTime * 60) + 1);
        EXPECT_EQ(scope.overlay->activeSelf(), c.overlayAfter) << "scope " << c.scopeOn;
        EXPECT_EQ(rig.weaponCamera->enabled(), c.weaponCameraAfter) << "scope " << c.scopeOn;
        EXPECT_FLOAT_EQ(scope.slider->value(), c.sliderAfter) << "scope " << c.scopeOn;
    }
}

TEST_F(ShootBulletTest, ASecondShotReplacesTheBulletUnderWay) {
    shoot->FireBullet(Vec3(0, 1, 0), Vec3(0, 1, 20), kAlongZ);
    Frame(engine, 30);
    const Ref<GameObject> first = shoot->Bullet;
    shoot->FireBullet(Vec3(0, 1, 0), Vec3(5, 1, 20), kAlongZ);
    // Destruction is checked after a frame, not straight after the call that replaced the bullet.
    Frame(engine);
    EXPECT_FALSE(first) << "no bullet is left behind";
    ASSERT_TRUE(shoot->Bullet);
    EXPECT_EQ(shoot->State, ShootBullet::Launch);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(ShootBulletTest, LeavingTheSceneMidFlightUnfreezesTheGame) {
    shoot->FireBullet(Vec3(0, 1, 0), Vec3(0, 1, 20), kAlongZ);
    // Ten frames are about 0.17 s, so the shot is still in its 2 s launch and the normal end of
    // the sequence cannot be what restores the clock.
    Frame(engine, 10);
    GameObject::Destroy(shoot->gameObject());
    Frame(engine);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ShootBulletTest, EachNewBulletCameraClearsTheLastEnemyFlag) {
    ShootBullet::lastEnemy = true;
    // The fixture already holds one ShootBullet, so ins must move on to the newer one. No frame is
    // stepped, which means both changes happen while the component is being added.
    auto* next = GameObject::Create("Next Scene Camera")->AddComponent<ShootBullet>();
    EXPECT_FALSE(ShootBullet::lastEnemy);
    EXPECT_EQ(ShootBullet::ins.Get(), next);
}

// The shipped effects round a replayed shot: a puff of the moment ends as the flight
// starts, the wound that shot made waits for the bullet to land, and the landing leaves
// its own puff where the bullet went in.
TEST_F(ShootBulletTest, ShotEffectsOfTheReplayedShotShowOnlyOnceItsBulletLands) {
    LogCapture log;
    shoot->ImpactFX = Ref<GameObject>(engine.Template("BloodPuff"));
    auto parts = [](GameObject* effect) {
        std::vector<MeshRenderer*> out;
        effect->GetComponentsInChildren<MeshRenderer>(out, true);
        return out;
    };
    // Looks at every renderer rather than the root's active flag, so an effect hidden by switching
    // off its renderers counts as hidden too. An effect with no renderers would count as drawn.
    auto drawn = [&](GameObject* effect) {
        for (const MeshRenderer* part : parts(effect))
            if (!part->isActiveAndEnabled()) return false;
        return true;
    };
    // Both effects are spawned before the shot: the dust must go when the flight starts, the older
    // wound must stay.
    const Ref<GameObject> before(GameObject::Spawn(*engine.Template("ImpactDust"), Vec3(0, 1, 5), kAlongZ));
    const Ref<GameObject> older(GameObject::Spawn(*engine.Template("WoundMark"), Vec3(0, 1, 6), kAlongZ));
    Frame(engine);
    ASSERT_TRUE(before->activeSelf());
    shoot->FireBullet(Vec3(0, 1, 0), Vec3(0, 1, 10), kAlongZ);
    // Spawned after FireBullet and before the next frame, which is what marks this wound as the
    // replayed shot's own; the older one uses the same template and differs only in when and where
    // it was made.
    const Ref<GameObject> wound(GameObject::Spawn(*engine.Template("WoundMark"), Vec3(0, 1, 10), kAlongZ));
    Frame(engine);
    EXPECT_FALSE(before->activeSelf()) << "a puff of the moment hangs in the frozen scene";
    EXPECT_FALSE(drawn(wound.Get())) << "the wound shows before the bullet reaches it";
    EXPECT_TRUE(drawn(older.Get())) << "an earlier wound stays";
    RunWhile(ShootBullet::Launch);
    RunWhile(ShootBullet::Flight);
    ASSERT_EQ(shoot->State, ShootBullet::Done);
    Frame(engine);
    EXPECT_TRUE(drawn(wound.Get()));
    GameObject* landed = GameObject::Find("BloodPuff");
    ASSERT_NE(landed, nullptr) << "no puff where the bullet landed";
    EXPECT_LT(Math::Distance(landed->transform().position(), Vec3(0, 1, 10)), 0.1f);
    // The puff swells and fades as it goes, and is gone within its time.
    const std::vector<MeshRenderer*> puff = parts(landed);
    ASSERT_FALSE(puff.empty());
    const float alpha = puff[0]->material.color.a;
    const float scale = landed->transform().localScale().x;
    // 0.1 s is enough to see the change; with the 30 frames below, the puff has to be gone 0.6 s
    // after it was measured.
    Frame(engine, 6);
    EXPECT_LT(puff[0]->material.color.a, alpha);
    EXPECT_GT(landed->transform().localScale().x, scale);
    Frame(engine, 30);
    EXPECT_FALSE(landed->activeSelf());
}

// The round the camera follows is a cartridge: a brass case and a copper bullet ahead of it.
TEST_F(ShootBulletTest, TheFollowedRoundIsACartridge) {
    const GameObject* round = engine.Template(ShootBullet::kBulletTemplate);
    ASSERT_NE(round, nullptr);
    const Transform* model = round->transform().Find("Model");
    ASSERT_NE(model, nullptr);
    const Transform* casing = model->Find("Case");
    const Transform* nose = model->Find("Nose");
    ASSERT_TRUE(casing && nose);
    EXPECT_GT(nose->localPosition().z, casing->localPosition().z) << "the bullet leads";
    const Color brass = casing->gameObject()->GetComponent<MeshRenderer>()->material.color;
    const Color copper = nose->gameObject()->GetComponent<MeshRenderer>()->material.color;
    // A yellower metal has more green in it, so this channel tells brass from copper.
    EXPECT_GT(brass.g, copper.g) << "case and bullet look the same";
}

// Has its own engine with no content set, so the bullet template cannot be found. The clock must
// then stay at 1, since with no bullet there would be no sequence to run to its end and lift the
// freeze.
TEST(ShootBulletWithoutTemplateTest, RefusesToFreezeTheGame) {
    Engine engine;
    LogCapture log;
    auto* shoot = GameObject::Create("Bullet Camera")->AddComponent<ShootBullet>();
    engine.Step(Time::kFixedStep);
    shoot->FireBullet(Vec3(0, 1, 0), Vec3(0, 1, 20), kAlongZ);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(shoot->IsFired);
    EXPECT_FALSE(shoot->Bullet);
    EXPECT_TRUE(log.Contains("BulletNew2"));
}

}  // namespace
