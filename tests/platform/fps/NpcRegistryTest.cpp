/*
 * Checks which target the registry picks for a character, first with hand-written cases and then
 * against a simple reference search on random crowds. The cases place the player along +X and
 * other characters along +Z, ask once and read what was written to the asker's brain. The crowd
 * tests compare each answer with PlainWalk, which scans the registry's list in order. No player
 * exists in the crowd tests, so there a null brain can only mean that nobody was chosen.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/Engine.h"
#include "platform/fps/FpsFixtures.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/math/Math.h"

namespace {

struct Other {
    int faction;
    float distance;  // along +Z from the asking character
};

struct Case {
    const char* name;
    int faction;
    // Rows with 40 here put the player beyond the 30 m range, so the choice is left to the other
    // characters.
    float playerDistance;  // along +X
    std::vector<Other> others;
    int expected;  // index into others, kPlayer, or kNone
    bool crouched = false, prone = false, heard = false, hunter = false;
};

// Both are negative, so they cannot be mistaken for an index into others.
constexpr int kPlayer = -1, kNone = -2;
constexpr float kRange = 30;

class NpcRegistryTest : public ::testing::TestWithParam<Case> {};

// The rows pin these rules: a hunter takes the player at any distance, and faction 1 does so only
// when hunting. Otherwise the nearer of the player and the closest attackable character wins.
// Crouching or lying prone shortens the distance at which the player counts, unless the player has
// been heard.
TEST_P(NpcRegistryTest, FindClosestTargetFollowsItsFourSteps) {
    const Case& c = GetParam();
    Engine engine;
    auto* registry = GameObject::Create(NpcRegistry::kObjectName)->AddComponent<NpcRegistry>();
    PlayerRig player = MakePlayer(Vec3(c.playerDistance, 0, 0));
    player.walker->crouched = c.crouched;
    player.walker->prone = c.prone;
    FpsTestBrain* asker = MakeNpc("Asker", Vec3(0, 0, 0), c.faction);
    asker->heardPlayer = c.heard;
    asker->huntPlayer = c.hunter;
    // The asker is listed too, at distance 0, and must not choose itself.
    registry->Add(*asker);
    std::vector<FpsTestBrain*> others;
    for (const Other& o : c.others) {
        others.push_back(MakeNpc("Other", Vec3(0, 0, o.distance), o.faction));
        // Differs from the brain's default of 0.4, so the checks below show that the height was
        // read from the chosen character.
        others.back()->eyeHeight = 0.5f;
        registry->Add(*others.back());
    }

    // A crouched player at 13 m is outside the 12 m limit, for example, so an enemy at 20 m is
    // chosen although it is farther away.
    registry->FindClosestTarget(asker->gameObject(), *asker, Vec3(0, 0, 0), kRange, c.faction);

    if (c.expected == kNone) {
        // Finding nobody must leave the brain untouched; writing a null target would count as a
        // write and fail here.
        EXPECT_EQ(asker->targetWrites, 0);
    } else if (c.expected == kPlayer) {
        EXPECT_EQ(asker->target, &player.player->transform());
        EXPECT_EQ(asker->targetBrain, nullptr);
        // The player has no brain to ask for an eye height, so a quarter of the capsule's height
        // is used.
        EXPECT_FLOAT_EQ(asker->targetEyeHeight, player.capsule->height() / 4);
    } else {
        FpsTestBrain* chosen = others[c.expected];
        EXPECT_EQ(asker->target, &chosen->transform());
        EXPECT_EQ(asker->targetBrain, chosen);
        EXPECT_FLOAT_EQ(asker->targetEyeHeight, 0.5f);
        // Choosing a character also records where its eye is: its position raised by 0.5 m.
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
    auto* registry = GameObject::Create(NpcRegistry::kObjectName)->AddComponent<NpcRegistry>();
    FpsTestBrain* a = MakeNpc("A", Vec3(0, 0, 0));
    FpsTestBrain* b = MakeNpc("B", Vec3(0, 0, 5), 1);
    registry->Add(*a);
    registry->Add(*b);
    // Adding a character again must not list it twice, hence the size of 2 below.
    registry->Add(*a);
    EXPECT_EQ(registry->Npcs.size(), 2u);
    EXPECT_EQ(NpcRegistry::Find(), registry);
    GameObject::Destroy(b->gameObject());
    engine.Step(Time::kFixedStep);
    registry->FindClosestTarget(a->gameObject(), *a, Vec3(0, 0, 0), kRange, 2);
    // The destroyed character was an enemy only 5 m away and would have been chosen. With no
    // player in the scene either, nothing may be written.
    EXPECT_EQ(a->targetWrites, 0);
}

// The choice as a walk of the whole list in order, taking a candidate only when strictly
// nearer: what the registry's bucketed search must reproduce.
NpcBrain* PlainWalk(const NpcRegistry& registry, const NpcBrain& asker, Vec3 at, float range, int faction) {
    // Starting at the range rules out a candidate that stands exactly at that distance.
    float best = range;
    NpcBrain* closest = nullptr;
    for (const NpcRegistry::Entry& e : registry.Npcs) {
        NpcBrain* other = e.Get();
        // The entry of a destroyed character yields null and must be skipped before its component
        // is read below.
        if (!other || other == &asker) continue;
        const float d = Math::Distance(at, e.component->transform().position());
        // The strict comparison keeps the earlier entry on a tie: of two at 8 m, the first in the
        // list stays.
        if (d < range && d < best && NpcRegistry::Attacks(faction, other->Faction())) {
            best = d;
            closest = other;
        }
    }
    return closest;
}

struct Population {
    const char* name;
    int count;
    float spread;  // metres: positions in [-spread, spread] on the ground
    float range;
    bool whole;    // whole-metre positions: many equal distances
    float height;  // positions in [0, height] up
};

class NpcRegistrySearchTest : public ::testing::TestWithParam<Population> {};

// Random populations (seeded); every character asks, before and after all of them move,
// and a few ask from far outside the crowd.
TEST_P(NpcRegistrySearchTest, ChoosesAsThePlainWalkOfTheList) {
    const Population& p = GetParam();
    Engine engine;
    auto* registry = GameObject::Create(NpcRegistry::kObjectName)->AddComponent<NpcRegistry>();
    // The seed is fixed, but the standard leaves the distributions' algorithms and the order of
    // the constructor arguments below open, so the crowds repeat only with the same toolchain.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> ground(-p.spread, p.spread), up(0, p.height);
    std::uniform_int_distribution<int> faction(1, 4);
    auto point = [&] {
        Vec3 v(ground(random), up(random), ground(random));
        // With a spread of 4, rounding leaves 9 x 9 = 81 ground positions for about 30 characters,
        // so equal distances are common and list order has to decide.
        return p.whole ? glm::round(v) : v;
    };
    std::vector<FpsTestBrain*> npcs;
    for (int i = 0; i < p.count; ++i) {
        npcs.push_back(MakeNpc("Npc", point(), faction(random)));
        registry->Add(*npcs.back());
    }
    GameObject::Destroy(npcs[p.count / 2]->gameObject());  // a body gone without dying
    // The pointer is dropped before the step destroys the object, so the loops below never touch
    // it, while the registry is not told and has to cope by itself.
    npcs.erase(npcs.begin() + p.count / 2);
    engine.Step(Time::kFixedStep);

    int mismatches = 0, found = 0;
    auto ask = [&](FpsTestBrain* asker, Vec3 at) {
        // When nobody is found the brain is not written, so without this reset the choice from an
        // earlier question would be compared.
        asker->targetBrain = nullptr;
        registry->FindClosestTarget(asker->gameObject(), *asker, at, p.range, asker->factionNum);
        NpcBrain* expected = PlainWalk(*registry, *asker, at, p.range, asker->factionNum);
        // Mismatches are counted rather than asserted one by one, so a broken search reports one
        // number instead of hundreds of failures.
        mismatches += asker->targetBrain != expected;
        found += expected != nullptr;
    };
    // The second round asks after everyone has moved, which catches a search that still relies on
    // the old positions.
    for (int round = 0; round < 2; ++round) {
        for (FpsTestBrain* npc : npcs) ask(npc, npc->transform().position());
        // With a spread of 10 these questions come from x = 30 and z = 20, 10, 0, -10 and -20. The
        // modulo matters for the population of 5: one is destroyed, so the fifth question wraps to
        // the first character.
        for (int i = 0; i < 5; ++i) ask(npcs[i % npcs.size()], Vec3(p.spread * 3, 0, -p.spread * (i - 2)));
        for (FpsTestBrain* npc : npcs) npc->transform().SetPosition(point());
        engine.Step(Time::kFixedStep);
    }
    EXPECT_EQ(mismatches, 0);
    // Guards against an empty success in which both searches agree only because nobody is ever in
    // range.
    EXPECT_GT(found, 0);
}

// The rows vary crowding against range: 1000 m covers a 40 m spread completely, while 3 m reaches
// few neighbours. The last two differ only in their count, 31 against 32.
INSTANTIATE_TEST_SUITE_P(Populations, NpcRegistrySearchTest,
                         ::testing::Values(Population{"SparseWideLevel", 300, 100, 30, false, 0},
                                           Population{"DenseSmallYard", 400, 10, 30, false, 0},
                                           Population{"WholeMetreTies", 400, 12, 8, true, 0},
                                           Population{"RangeOverEveryone", 200, 40, 1000, true, 0},
                                           Population{"ShortRange", 300, 30, 3, false, 0},
                                           Population{"SeveralStoreys", 300, 25, 30, true, 40},
                                           Population{"FewCharacters", 5, 5, 30, false, 0},
                                           Population{"TiesJustBelowBucketing", 31, 4, 30, true, 0},
                                           Population{"TiesFromBucketing", 32, 4, 30, true, 0}),
                         [](const ::testing::TestParamInfo<Population>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so new rows must follow suit.
                             return std::string(info.param.name);
                         });

}  // namespace
