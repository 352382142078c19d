/*
 * Runs a spawner through its whole quota in a small engine: fill up to the limit, lose a
 * character, wait out the delay, replace it, then stop at the total. The probe component samples
 * the spawned flag inside its enable callback, because that order can no longer be seen once the
 * step is over.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/FpsTestBrain.h"
#include "platform/fps/NpcSpawner.h"

SNIPER_COMPONENT(FpsTestBrain)

namespace {

// A brain that records whether it was told it was spawned before it was enabled.
class EnableProbe : public FpsTestBrain {
public:
    bool spawnedAtEnable = false;
    // A spawner that enabled the copy first and filled in its fields afterwards would leave this
    // false.
    void OnEnable() override { spawnedAtEnable = spawned; }
};
SNIPER_COMPONENT(EnableProbe)

TEST(NpcSpawner, SpawnedCharactersAreToldBeforeEnableAndReplacedAfterDeath) {
    Engine engine;
    engine.RegisterTemplate("Walker", [](GameObject& root) {
        root.AddComponent<EnableProbe>();
        root.AddComponent<CharacterDamage>();
    });
    GameObject* at = GameObject::Create("Spawner");
    at->transform().SetPosition(Vec3(4, 0, 2));
    auto* spawner = at->AddComponent<NpcSpawner>();
    spawner->npcTemplate = Ref<GameObject>(engine.Template("Walker"));
    spawner->maxAlive = 2;
    spawner->totalToSpawn = 3;
    spawner->respawnDelay = 1;
    engine.Step(Time::kFixedStep);

    std::vector<EnableProbe*> npcs = FindObjectsOfType<EnableProbe>();
    ASSERT_EQ(npcs.size(), 2u);
    for (EnableProbe* npc : npcs) {
        EXPECT_TRUE(npc->spawnedAtEnable);
        EXPECT_EQ(npc->spawner, spawner);
        EXPECT_EQ(npc->spawnRoutineStarts, 1);
        EXPECT_EQ(npc->transform().position(), Vec3(4, 0, 2));
        EXPECT_EQ(npc->transform().parent(), nullptr);
    }
    // The alive count drops within this call, before another step runs, while the spawned count is
    // a running total.
    npcs[0]->gameObject()->GetComponent<CharacterDamage>()->ApplyDamage(500, {});
    EXPECT_EQ(spawner->aliveCount(), 1u);
    for (int i = 0; i < 70; ++i) engine.Step(Time::kFixedStep);
    EXPECT_EQ(spawner->aliveCount(), 2u);
    EXPECT_EQ(spawner->spawnedCount(), 3);
    // The list was taken before the replacement appeared, so this is the other of the first two
    // characters.
    npcs[1]->gameObject()->GetComponent<CharacterDamage>()->ApplyDamage(500, {});
    for (int i = 0; i < 70; ++i) engine.Step(Time::kFixedStep);
    EXPECT_EQ(spawner->spawnedCount(), 3);  // the total is reached
}

}  // namespace
