/*
 * Lets one character fire at a player 10 m away and checks damage, timing, cover and the death
 * event. The fixture lines up eye and target, registers a death counter and runs one step; the
 * tests then call Fire and advance time with Seconds where waits or bursts matter. Results are
 * read from hit points and from the last object hit.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/fps/FpsFixtures.h"
#include "platform/fps/NpcAttack.h"

namespace {

class NpcAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes whatever the shots draw at random repeat from run to run.
        Random::Seed(7);
        rig = MakePlayer(Vec3(0, 0, 10));
        // The brain's eye height of 0.4 lifts the eye from -0.4 to 0, level with the player's
        // centre, so the shot runs straight along +Z.
        npc = MakeNpc("Soldier", Vec3(0, -0.4f, 0));
        npc->lastVisibleTargetPosition = Vec3(0, 0, 10);  // the player's centre
        attack = npc->gameObject()->AddComponent<NpcAttack>();
        attack->damage = 25;
        attack->accuracy = 0;
        attack->fireRate = 1;
        rig.player->deathEvent.Add([this] { ++deaths; });
        engine.Step(Time::kFixedStep);
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest step count; a product of 11.999 would otherwise be cut
        // to 11 instead of giving 12.
        for (int i = 0; i < static_cast<int>(s * Time::kFixedFramesPerSecond + 0.5f); ++i)
            engine.Step(Time::kFixedStep);
    }

    Engine engine;
    PlayerRig rig{};
    FpsTestBrain* npc = nullptr;
    NpcAttack* attack = nullptr;
    int deaths = 0;
};

TEST_F(NpcAttackTest, ShotsFromTheEyeDamageThePlayer) {
    ASSERT_TRUE(attack->Fire());
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 75);
    EXPECT_EQ(attack->lastHit().gameObject(), rig.player->gameObject());
}

TEST_F(NpcAttackTest, FireRateAndBurstAreSettings) {
    attack->burstCount = 3;
    attack->burstInterval = 0.1f;
    ASSERT_TRUE(attack->Fire());
    EXPECT_FALSE(attack->Fire());  // inside the fire-rate wait
    Seconds(0.25f);
    // The burst's shots come at about 0, 0.1 and 0.2 s, so after 0.25 s three hits have taken 75
    // of the 100 points.
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 25);
    Seconds(0.8f);
    // In all 1.05 s have passed, just over the fire-rate wait of 1 s.
    EXPECT_TRUE(attack->Fire());
}

TEST_F(NpcAttackTest, KillingThePlayerNotifiesOnce) {
    attack->fireRate = 0;
    // Four hits of 25 use up the 100 points. The other two rounds must neither push them below
    // zero nor raise the event again.
    for (int i = 0; i < 6; ++i) {
        attack->Fire();
        engine.Step(Time::kFixedStep);
    }
    EXPECT_TRUE(rig.player->dead());
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(NpcAttackTest, CoverBlocksAndOwnBodyDoesNot) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition(Vec3(0, 0, 5));
    // The sphere covers z from 4 to 6 on the line of fire. The shot starts inside the shooter's
    // own capsule, which must not stop it.
    wall->AddComponent<SphereCollider>()->SetRadius(1);
    ASSERT_TRUE(attack->Fire());
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100);
    EXPECT_EQ(attack->lastHit().gameObject(), wall);
}

TEST_F(NpcAttackTest, ShotsDamageOtherCharacters) {
    FpsTestBrain* other = MakeNpc("Other", Vec3(0, -0.4f, 5), 1);
    ASSERT_TRUE(attack->Fire());
    EXPECT_FLOAT_EQ(other->gameObject()->GetComponent<CharacterDamage>()->hitPoints, 75);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100);
}

}  // namespace
