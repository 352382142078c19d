/*
 * Checks the sequence of states an AI passes through, and the reason given for each change, by
 * reading the trace lines it writes to the log. Each test builds an enemy, stages an event such as
 * a shot, a wall or a hit, runs the engine and compares the traced changes with the expected list.
 * Most compare the whole list, so an extra or repeated change fails as surely as a missing one.
 * Changes() does the reading: it picks one character's lines out of the captured log.
 */
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "ai/AITrace.h"
#include "ai/AiFixture.h"

namespace {

// The fixture's level with the state trace on, as `--trace-ai` sets it.
class AIStateTest : public AiFixture {
public:
    // The trace goes on before a test makes its characters, so their first line, the change from
    // spawn, is captured as well.
    void SetUp() override {
        AiFixture::SetUp();
        engine.Service<AITrace>().on = true;
    }

    // The character's traced changes, "from -> to (reason)", in order.
    std::vector<std::string> Changes(const AI& ai) const {
        // The instance id tells apart characters with the same name, and the trailing space keeps
        // #1 from also matching #12.
        const std::string who =
            "'" + ai.gameObject()->name + "' #" + std::to_string(ai.gameObject()->InstanceId()) + " ";
        // Group 1 is what follows the time stamp. From "ai 2.4 'Guard' #7 spawn -> watch" it holds
        // "'Guard' #7 spawn -> watch", and cutting off the character's prefix leaves "spawn ->
        // watch". Lines of another form are skipped.
        static const std::regex line("^ai [0-9]+\\.[0-9] (.*)$");
        std::vector<std::string> out;
        std::smatch m;
        for (const std::string& l : log.lines)
            if (std::regex_match(l, m, line) && m[1].str().rfind(who, 0) == 0)
                out.push_back(m[1].str().substr(who.size()));
        return out;
    }
    bool Traced(const AI& ai, const std::string& change) const {
        const std::vector<std::string> changes = Changes(ai);
        return std::find(changes.begin(), changes.end(), change) != changes.end();
    }
};

// A gunman 10 m in front of the player, standing watch or walking a route across his view.
struct SightCase {
    // The other perception test has a struct of the same name with different fields. Both sit in
    // unnamed namespaces, which keeps them separate types if the tests are linked into one
    // program.
    const char* name;
    bool onRoute;
    const char* behaviour;
};

class AIStateSightTest : public AIStateTest, public ::testing::WithParamInterface<SightCase> {};

// The route runs only 1 m to either side, so wherever on it he sees the player, the distance is at
// most about 10.1 m and the trace still says 10 m.
TEST_P(AIStateSightTest, AGunmanWhoSeesThePlayerGoesOverToShootingAndSaysWhy) {
    const SightCase& c = GetParam();
    WaypointGroup* route = Route({{-1, 0, -10}, {1, 0, -10}});
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [&](AI& a) {
        a.standWatch = !c.onRoute;
        if (c.onRoute) a.waypointRoute = Ref<WaypointGroup>(route);
    });
    ASSERT_TRUE(RunUntil(4, [&] { return ai->CurrentState() == AI::State::Shoot; }));
    const std::string behaviour = c.behaviour;
    EXPECT_EQ(Changes(*ai), (std::vector<std::string>{"spawn -> " + behaviour,
                                                      behaviour + " -> shoot (saw the player at 10 m)"}));
    Run(3);
    EXPECT_EQ(Changes(*ai).size(), 2u) << "no line while the state holds, shots and all";
}

INSTANTIATE_TEST_SUITE_P(Behaviours, AIStateSightTest,
                         ::testing::Values(SightCase{"Watch", false, "watch"},
                                           SightCase{"Patrol", true, "patrol"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Waits for the shooting state first: by then changes have taken place, so an empty list shows
// that they went untraced.
TEST_F(AIStateTest, NoLineUnlessTheTraceIsOn) {
    engine.Service<AITrace>().on = false;
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) { a.standWatch = true; });
    ASSERT_TRUE(RunUntil(4, [&] { return ai->CurrentState() == AI::State::Shoot; }));
    EXPECT_TRUE(Changes(*ai).empty());
}

// Out of shooting range the gunman runs closer, then stands to fire.
TEST_F(AIStateTest, AGunmanClosesInUntilHeReachesAFiringPosition) {
    player->transform().SetPosition({0, 0.9f, 12});
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) {
        a.standWatch = true;
        a.runSpeed = 2;
    });
    // The gap is 22 m, and 14 s at a run speed of 2 would cover up to 28 m, so the limit leaves
    // room to get into range.
    ASSERT_TRUE(RunUntil(14, [&] { return ai->CurrentState() == AI::State::Shoot; }));
    EXPECT_EQ(Changes(*ai),
              (std::vector<std::string>{"spawn -> watch", "watch -> chase (saw the player at 22 m)",
                                        "chase -> shoot (reached a firing position)"}));
}

// Behind a wall the guard hears the player's shot, searches, and gives up 6 s later.
TEST_F(AIStateTest, AHeardPlayerIsSearchedForUntilTheGuardGivesUp) {
    // The wall reaches 30 m to each side. Six seconds at a speed of 1.5 take the guard 9 m, so he
    // can't get round it while he searches.
    Block("Wall", {0, 1.5f, -5}, {60, 3, 1});
    AI* ai = MakeEnemy("Guard", {0, 0, -12}, [](AI& a) {
        a.standWatch = true;
        a.runSpeed = 1.5f;  // not round the wall's end before he gives up
    });
    // Gets past the first second after the spawn, in which a shot would go unnoticed.
    Run(2);
    PlayerShoots();
    ASSERT_TRUE(RunUntil(10, [&] { return Traced(*ai, "search -> watch (gave up the search)"); }))
        << ::testing::PrintToString(Changes(*ai));
    EXPECT_EQ(Changes(*ai),
              (std::vector<std::string>{"spawn -> watch", "watch -> search (heard the player at 12 m)",
                                        "search -> watch (gave up the search)"}));
}

// A wall rises between them: the shooter loses sight and searches.
TEST_F(AIStateTest, AShooterWhoLosesSightSearches) {
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) { a.standWatch = true; });
    ASSERT_TRUE(RunUntil(4, [&] { return ai->CurrentState() == AI::State::Shoot; }));
    // The wall goes up only after an attack has finished, so sight is lost between attacks. Its
    // collider joins the world on the next step, inside RunUntil.
    ASSERT_TRUE(RunUntil(4, [&] { return ai->attackFinished; }));
    Block("Wall", {0, 1.5f, -5}, {60, 3, 1});
    EXPECT_TRUE(RunUntil(4, [&] { return Traced(*ai, "shoot -> search (lost sight)"); }))
        << ::testing::PrintToString(Changes(*ai));
}

// A hit shows for the flinch and the character goes back to what it did; a death is the
// last line.
TEST_F(AIStateTest, AHitIsAFlinchAndDeathTheLastChange) {
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) { a.standWatch = true; });
    ASSERT_TRUE(RunUntil(4, [&] { return ai->CurrentState() == AI::State::Shoot; }));
    // A hit of 10 leaves him alive. The second of running lets the flinch end before the fatal
    // hit, otherwise the "hit -> shoot" line would be missing from the list.
    ai->HealthComponent->ApplyDamage(10, DamageInfo{});
    Run(1);
    ai->HealthComponent->ApplyDamage(1000, DamageInfo{});
    Run(1);
    EXPECT_EQ(Changes(*ai), (std::vector<std::string>{
                                "spawn -> watch", "watch -> shoot (saw the player at 10 m)",
                                "shoot -> hit (took a hit)", "hit -> shoot", "shoot -> dead (died)"}));
}

TEST_F(AIStateTest, AHunterRunsAtThePlayerAndStrikesInMeleeRange) {
    AI* ai = MakeEnemy("Hunter", {0, 0, -8}, [](AI& a) {
        a.huntPlayer = true;
        a.runSpeed = 3;
        a.shootRange = 1.8f;
        a.shootAngle = 25;
    });
    // He starts 8 m away and must come within 1.8 m: 6.2 m at a speed of 3 is about 2 s, well
    // inside the limit.
    ASSERT_TRUE(RunUntil(10, [&] { return ai->CurrentState() == AI::State::Attack; }));
    EXPECT_EQ(Changes(*ai),
              (std::vector<std::string>{"spawn -> hunt", "hunt -> attack (target in melee range)"}));
}

// The same command toggles: the first call makes him follow, the second makes him stay. He is in
// faction 1 and was never hurt by the player, and the exact list shows that he doesn't turn on him
// although he faces him.
TEST_F(AIStateTest, AFriendFollowsAndStaysOnTheUseCommand) {
    AI* ai = MakeEnemy("Friend", {2, 0, -10}, [](AI& a) {
        a.factionNum = 1;
        a.followOnUse = true;
        a.standWatch = true;
    });
    Run(1.2f);
    ai->CommandNPC();
    Run(1);
    ai->CommandNPC();
    Run(0.1f);
    EXPECT_EQ(Changes(*ai), (std::vector<std::string>{"spawn -> watch", "watch -> follow (told to follow)",
                                                      "follow -> watch (told to stay)"}));
}

}  // namespace
