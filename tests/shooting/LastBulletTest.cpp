/*
 * Fires a LastBullet and checks what each shot leaves in the scene: a projectile that starts at
 * the camera and flies along its view, and a flash parented to the muzzle. The fixture builds one
 * camera, muzzle and shooter; the tests fire, find the spawned objects by name, and step the
 * engine so that lifetimes run out and destroyed objects go.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/math/Math.h"
#include "shooting/LastBullet.h"

namespace {

class LastBulletTest : public ::testing::Test {
protected:
    // The view is turned on two axes, so a shot along a world axis would fail. The muzzle is
    // offset from the camera by (0.2, -0.2, 0.5), about 0.57 m, so the 0.5 m limit on the shot's
    // position rules out a start at the muzzle itself.
    LastBulletTest() {
        engine.RegisterTemplate("Projectile", [](GameObject&) {});
        engine.RegisterTemplate("Flash", [](GameObject&) {});
        GameObject* view = GameObject::Create("View");
        view->transform().SetPositionAndRotation(Vec3(1, 2, 3), Math::Euler(10, 30, 0));
        camera = view->AddComponent<Camera>();
        muzzle = GameObject::Create("Muzzle");
        muzzle->transform().SetPosition(Vec3(1.2f, 1.8f, 3.5f));
        last = GameObject::Create("Final Shot")->AddComponent<LastBullet>();
        last->NormalCamera = Ref<Camera>(camera);
        last->Bullets = Ref<GameObject>(engine.Template("Projectile"));
        last->MuzzlePoint = Ref<GameObject>(muzzle);
        last->MuzzleFX = Ref<GameObject>(engine.Template("Flash"));
        last->LifeTimeBullet = 1;
        engine.Step(Time::kFixedStep);
    }

    GameObject* Spawned(const std::string& name) const { return GameObject::Find(name); }

    Engine engine;
    Camera* camera = nullptr;
    GameObject* muzzle = nullptr;
    LastBullet* last = nullptr;
};

TEST_F(LastBulletTest, WithoutSpreadTheShotLeavesAlongTheView) {
    ASSERT_TRUE(last->CallHandler("FinalBullet", ""));
    GameObject* shot = Spawned("Projectile");
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(Math::Distance(shot->transform().position(), camera->transform().position()), 0.5f);
    EXPECT_LT(Math::Angle(shot->transform().forward(), camera->transform().forward()), 1e-3f);
    GameObject* flash = Spawned("Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->transform().parent(), &muzzle->transform());
    EXPECT_LT(Math::Distance(flash->transform().position(), muzzle->transform().position()), 1e-5f);
    // 62 steps at 60 a second are 1.03 s, past the shot's life but short of the flash's; the 121
    // steps below bring the total to 3.05 s.
    for (int i = 0; i < 62; ++i) engine.Step(Time::kFixedStep);
    EXPECT_EQ(Spawned("Projectile"), nullptr) << "the shot lives LifeTimeBullet seconds";
    EXPECT_NE(Spawned("Flash"), nullptr);
    for (int i = 0; i < 121; ++i) engine.Step(Time::kFixedStep);
    EXPECT_EQ(Spawned("Flash"), nullptr) << "the flash lives 3 s";
}

TEST_F(LastBulletTest, SpreadAndOffsetStayWithinTheirThousandths) {
    camera->transform().SetRotation(Quat(1, 0, 0, 0));  // forward is +Z: offsets read off x and y
    last->Spread = 5;
    last->Offset = Vec2(10, -10);
    Random::Seed(7);
    float lowX = 1, highX = -1;
    for (int i = 0; i < 40; ++i) {
        last->FinalBullet();
        GameObject* shot = Spawned("Projectile");
        ASSERT_NE(shot, nullptr);
        const Vec3 f = shot->transform().forward();
        const float x = f.x / f.z, y = f.y / f.z;  // the added vector, as x and y per unit of z
        // (10 + [-5, 5)) and (-10 + [-5, 5)) thousandths, z shifted by [-5, 5) thousandths.
        EXPECT_GT(x, 0.005f / 1.005f - 1e-4f);
        // The widest ratio pairs the largest sum with the smallest z: 14 / 995 is about 0.0141,
        // and the lower limit 5 / 1005 about 0.005. The top sum is 14, not 15, which fits a draw
        // in whole thousandths that ends at 4.
        EXPECT_LT(x, 0.014f / 0.995f + 1e-4f);
        EXPECT_GT(y, -0.015f / 0.995f - 1e-4f);
        EXPECT_LT(y, -0.006f / 1.005f + 1e-4f);
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        // Lookup is by name, so the old shot must be gone before the next is measured.
        GameObject::Destroy(shot);
        engine.Step(Time::kFixedStep);
    }
    EXPECT_GT(highX - lowX, 0.004f) << "the spread varies from shot to shot";
}

TEST_F(LastBulletTest, NothingIsFiredWithoutAProjectile) {
    // MuzzleFX stays set, so a flash here would mean the missing projectile did not stop the whole
    // shot.
    last->Bullets = nullptr;
    last->FinalBullet();
    EXPECT_EQ(Spawned("Flash"), nullptr);
}

}  // namespace
