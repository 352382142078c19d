#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/fps/FpsFixtures.h"
#include "platform/fps/NpcRegistry.h"

namespace {

struct Other {
    int faction;
    float distance;  // along +Z from the asking character
};

struct Case {
    const char* name;
    int faction;
    float playerDistance;  // along +X
    std::vector<Other> others;
    int expected;  // index into others, kPlayer, or kNone
    bool crouched = false, prone = false, heard = false, hunter = false;
};

constexpr int kPlayer = -1, kNone = -2;
constexpr float kRange = 30;

class NpcRegistryTest : public ::testing::TestWithParam<Case> {};

TEST_P(NpcRegistryTest, FindClosestTargetFollowsItsFourSteps) {
    const Case& c = GetParam();
    Engine engine;
    auto* registry = GameObject::Create(NpcRegistry::ObjectName)->AddComponent<NpcRegistry>();
    PlayerRig player = MakePlayer(Vec3(c.playerDistance, 0, 0));
    player.walker->crouched = c.crouched;
    player.walker->prone = c.prone;
    FpsTestBrain* asker = MakeNpc("Asker", Vec3(0, 0, 0), c.faction);
    asker->heardPlayer = c.heard;
    asker->huntPlayer = c.hunter;
    registry->Add(*asker);
    std::vector<FpsTestBrain*> others;
    for (const Other& o : c.others) {
        others.push_back(MakeNpc("Other", Vec3(0, 0, o.distance), o.faction));
        others.back()->eyeHeight = 0.5f;
        registry->Add(*others.back());
    }

    registry->FindClosestTarget(asker->gameObject(), *asker, Vec3(0, 0, 0), kRange, c.faction);

    if (c.expected == kNone) {
        EXPECT_EQ(asker->targetWrites, 0);
    } else if (c.expected == kPlayer) {
        EXPECT_EQ(asker->target, &player.player->transform());
        EXPECT_EQ(asker->targetBrain, nullptr);
        EXPECT_FLOAT_EQ(asker->targetEyeHeight, player.capsule->height() / 4);
    } else {
        FpsTestBrain* chosen = others[c.expected];
        EXPECT_EQ(asker->target, &chosen->transform());
        EXPECT_EQ(asker->targetBrain, chosen);
        EXPECT_FLOAT_EQ(asker->targetEyeHeight, 0.5f);
        EXPECT_EQ(asker->lastVisibleTargetPosition, Vec3(0, 0.5f, c.others[c.expected].distance));
    }
}

// Crouching notices at 0.4 x 30 = 12 m, prone at 0.4 x 0.75 x 30 = 9 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, NpcRegistryTest,
    ::testing::Values(
        Case{"PlayerNearerThanEnemy", 2, 5, {{1, 10}}, kPlayer},
        Case{"EnemyNearerThanPlayer", 2, 10, {{1, 5}}, 0},
        Case{"SameFactionIsNoCandidate", 2, 40, {{2, 3}, {1, 7}}, 1},
        Case{"NearestOfSeveralEnemies", 2, 40, {{3, 20}, {1, 8}, {3, 12}}, 1},
        Case{"EqualDistancesKeepTheEarlier", 2, 40, {{1, 8}, {3, 8}}, 0},
        Case{"EnemyBeyondRange", 2, 40, {{1, 31}}, kNone}, Case{"PlayerBeyondRange", 2, 31, {}, kNone},
        Case{"FactionOneNeverChoosesThePlayer", 1, 2, {{2, 10}}, 0},
        Case{"FactionOneIgnoresItsOwn", 1, 2, {{1, 3}}, kNone},
        Case{"FactionOneHunterTakesThePlayer", 1, 20, {{2, 3}}, kPlayer, false, false, false, true},
        Case{"HunterTakesThePlayerBeyondRange", 2, 50, {{1, 3}}, kPlayer, false, false, false, true},
        Case{"FactionThreeAttacksAllButThree", 3, 40, {{3, 2}, {1, 9}}, 1},
        Case{"OtherFactionsAttackNoCharacter", 5, 40, {{1, 2}, {2, 3}}, kNone},
        Case{"OtherFactionsTakeThePlayer", 5, 6, {{1, 2}}, kPlayer},
        Case{"CrouchedInsideSneakRange", 2, 11, {}, kPlayer, true},
        Case{"CrouchedOutsideSneakRange", 2, 13, {}, kNone, true},
        Case{"CrouchedOutsideSneakRangeLosesToEnemy", 2, 13, {{1, 20}}, 0, true},
        Case{"ProneInsideSneakRange", 2, 8.5f, {}, kPlayer, false, true},
        Case{"ProneOutsideSneakRange", 2, 10, {}, kNone, false, true},
        Case{"HeardPlayerIgnoresStance", 2, 25, {}, kPlayer, false, true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(NpcRegistry, DeadAndDestroyedCharactersLeaveTheList) {
    Engine engine;
    auto* registry = GameObject::Create(NpcRegistry::ObjectName)->AddComponent<NpcRegistry>();
    FpsTestBrain* a = MakeNpc("A", Vec3(0, 0, 0));
    FpsTestBrain* b = MakeNpc("B", Vec3(0, 0, 5), 1);
    registry->Add(*a);
    registry->Add(*b);
    registry->Add(*a);
    EXPECT_EQ(registry->Npcs.size(), 2u);
    EXPECT_EQ(NpcRegistry::Find(), registry);
    GameObject::Destroy(b->gameObject());
    engine.Step(1.0f / 60);
    registry->FindClosestTarget(a->gameObject(), *a, Vec3(0, 0, 0), kRange, 2);
    EXPECT_EQ(a->targetWrites, 0);
}

}  // namespace
