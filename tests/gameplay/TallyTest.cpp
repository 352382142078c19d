/*
 * Checks the kill tally against its total, its slow-motion handler, and the spawn point that puts
 * a character into a level. MakeTally sets up the component on an inactive object, dirties the
 * static count and runs one fixed step, so the tests begin with a tally that has started. The
 * deaths are then reported by direct calls.
 */
#include <gtest/gtest.h>

#include "gameplay/GamePlay.h"
#include "gameplay/SpawnNPC.h"
#include "platform/engine/Engine.h"
#include "shooting/ShootBullet.h"
#include "support/LogCapture.h"

namespace {

class TallyTest : public ::testing::Test {
protected:
    GamePlay* MakeTally(int total) {
        GameObject* go = GameObject::Create("GamePlay");
        go->SetActive(false);
        auto* tally = go->AddComponent<GamePlay>();
        tally->totalenemies = total;
        go->SetActive(true);
        // Set after activation, so the zero the first test reads can only have come from the step
        // that follows.
        GamePlay::enemyDeadCount = 7;  // left over from an earlier mission
        engine.Step(Time::kFixedStep);
        return tally;
    }

    Engine engine;
};

TEST_F(TallyTest, TheDeathThatMakesUpTheTotalMarksTheLastEnemy) {
    GamePlay* tally = MakeTally(3);
    EXPECT_EQ(GamePlay::Instance.Get(), tally);
    EXPECT_EQ(GamePlay::enemyDeadCount, 0) << "reset before the first frame";
    ShootBullet::lastEnemy = false;
    LogCapture log;
    tally->OnDieEnemy();
    tally->OnDieEnemy();
    EXPECT_FALSE(ShootBullet::lastEnemy);
    tally->OnDieEnemy();
    EXPECT_TRUE(ShootBullet::lastEnemy);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Enemy Dead Count: 1", "Enemy Dead Count: 2",
                                                   "Enemy Dead Count: 3"}));

    // A fourth death against a total of three: count, flag and log all stay as the third left
    // them.
    tally->OnDieEnemy();
    EXPECT_EQ(GamePlay::enemyDeadCount, 3);
    EXPECT_TRUE(ShootBullet::lastEnemy);
    EXPECT_EQ(log.lines.size(), 3u) << "a death past the total writes nothing";
}

TEST_F(TallyTest, SlowMotionHandlerSetsTheTimeScale) {
    GamePlay* tally = MakeTally(1);
    EXPECT_TRUE(tally->CallHandler("TimeHandler", ""));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f);
    const double before = Time::timeAsDouble();
    engine.Step(1);
    EXPECT_NEAR(Time::timeAsDouble() - before, 0.02, 1e-6) << "game time runs at a fiftieth";
}

// A cleared wave's spawn points are hidden: the bodies must stay in the level.
TEST_F(TallyTest, SpawnPointPlacesItsCharacterBesideItselfSoHidingThePointLeavesIt) {
    engine.RegisterTemplate("Walker", [](GameObject&) {});
    GameObject* level = GameObject::Create("Level");
    GameObject* point = GameObject::Create("Spawn point", &level->transform());
    point->transform().SetPosition({4, 0, 9});
    // Kept inactive until npcObj is set, so the component does not become active without its
    // template.
    point->SetActive(false);
    point->AddComponent<SpawnNPC>()->npcObj = engine.Template("Walker");
    GameObject* empty = GameObject::Create("Empty point", &level->transform());
    empty->AddComponent<SpawnNPC>();
    point->SetActive(true);
    engine.Step(Time::kFixedStep);

    // The two points are children 0 and 1, so the third is the walker; the point without a
    // template added none.
    ASSERT_EQ(level->transform().childCount(), 3u);
    GameObject* walker = level->transform().GetChild(2)->gameObject();
    EXPECT_EQ(walker->name, "Walker");
    EXPECT_EQ(walker->transform().position(), (Vec3{4, 0, 9}));
    EXPECT_EQ(point->transform().childCount(), 0u);
    point->SetActive(false);
    EXPECT_TRUE(walker->activeInHierarchy());
}

}  // namespace
