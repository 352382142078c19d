/*
 * Checks the orders an AI takes from the player and the state it sets up when it is enabled. The
 * first group works on one friendly character made in SetUp and calls CommandNPC, GoToPosition or
 * ChangeFaction directly, with Run between presses where the time since the last one decides what
 * a press does. The second group starts from the bare fixture and makes its own characters,
 * because their fields have to be set before the AI wakes. Results are read straight from the AI's
 * fields.
 */
#include "ai/AiFixture.h"
#include "platform/audio/AudioSource.h"

namespace {

// A friendly character (faction 1) that follows on the player's use action.
class AICommandTest : public AiFixture {
public:
    void SetUp() override {
        AiFixture::SetUp();
        ai = MakeEnemy("Friend", {2, 0, -10}, [this](AI& a) {
            a.factionNum = 1;
            a.followOnUse = true;
            a.standWatch = true;
            a.walkSpeed = 2;
            a.runSpeed = 4;
            a.followFx1 = followLine;
            a.stayFx2 = stayLine;
        });
        // Takes the character past the first second after its spawn, in which it pays no attention
        // to targets.
        Run(1.2f);
    }
    std::shared_ptr<AudioClip> followLine = Sound("follow"), stayLine = Sound("stay"),
                               joke = Sound("joke", 2);
    AI* ai = nullptr;
};

TEST_F(AICommandTest, UseTogglesFollowingWithAVoiceLine) {
    ai->CommandNPC();
    EXPECT_TRUE(ai->followPlayer);
    EXPECT_EQ(ai->vocalFx->clip, followLine) << "the only clip of the pair is the line";
    EXPECT_TRUE(ai->turning);

    ai->CommandNPC();  // within 0.5 s: ignored
    EXPECT_TRUE(ai->followPlayer);

    // The player stands still, so only the character's own walk closes the distance. That walk of
    // about 10 m also uses up the 0.5 s in which a second press is ignored.
    ASSERT_TRUE(RunUntil(15, [&] {
        return Flat(ai->transform().position(), player->transform().position()) < ai->pickNextDestDist + 0.3f;
    })) << "it walks up to the player";
    ai->CommandNPC();
    EXPECT_FALSE(ai->followPlayer);
    EXPECT_EQ(ai->vocalFx->clip, stayLine);
    // The stay order moves startPosition from the spawn point to the spot where the order was
    // given.
    EXPECT_EQ(ai->startPosition, ai->transform().position());
}

TEST_F(AICommandTest, EnemiesTakeNoOrders) {
    // Each half breaks one condition and keeps the other: faction 2 with followOnUse set, then
    // faction 1 without it.
    ai->factionNum = 2;
    ai->CommandNPC();
    EXPECT_FALSE(ai->followPlayer);
    ai->factionNum = 1;
    ai->followOnUse = false;
    ai->CommandNPC();
    EXPECT_FALSE(ai->followPlayer);
}

TEST_F(AICommandTest, TheJokePlaysOnTheThirtyFourthRapidPress) {
    ai->jokeFx = joke;
    // Presses count even when they come too soon to toggle following. After 33 of them jokeCount
    // is 33; the 34th plays the clip, stores the time in jokePlaying and puts the count back to 0.
    for (int press = 1; press <= 33; ++press) {
        ai->CommandNPC();
        Run(0.1f);
    }
    EXPECT_NE(ai->vocalFx->clip, joke);
    EXPECT_EQ(ai->jokeCount, 33);
    ai->CommandNPC();
    EXPECT_EQ(ai->vocalFx->clip, joke);
    EXPECT_FLOAT_EQ(ai->jokePlaying, Time::time());
    EXPECT_EQ(ai->jokeCount, 0);

    // While it plays, follow and stay lines keep quiet.
    ai->vocalFx->clip = nullptr;
    // 0.6 s is past the 0.5 s lockout but well within the 2 s joke, so the lockout cannot be the
    // reason for the silence.
    Run(0.6f);
    ai->CommandNPC();
    EXPECT_FALSE(ai->vocalFx->clip);
}

TEST_F(AICommandTest, APauseBetweenPressesStartsTheCountAgain) {
    ai->jokeFx = joke;
    for (int press = 0; press < 10; ++press) {
        ai->CommandNPC();
        Run(0.1f);
    }
    EXPECT_EQ(ai->jokeCount, 10);
    // The loop already ran 0.1 s after its last press, so the next press comes 0.6 s after it.
    // That press leaves the count at 0, not 1.
    Run(0.5f);
    ai->CommandNPC();
    EXPECT_EQ(ai->jokeCount, 0);
}

TEST_F(AICommandTest, GoToPositionRunsToTheOrderedPoint) {
    ai->GoToPosition({8, 0, -14}, true);
    EXPECT_TRUE(ai->orderedMove);
    EXPECT_TRUE(ai->cancelRotate);
    ASSERT_TRUE(RunUntil(1, [&] { return ai->agent->hasPath(); }));
    EXPECT_FLOAT_EQ(ai->agent->speed, 4) << "an ordered move runs";
    // The way from (2, -10) to (8, -14) is about 7.2 m, so at 4 m/s the 10 s limit leaves ample
    // time.
    EXPECT_TRUE(RunUntil(10, [&] { return Flat(ai->transform().position(), {8, 0, -14}) < 2.6f; }));
}

TEST_F(AICommandTest, ChangeFactionDropsTheTarget) {
    ai->target = Ref<GameObject>(player->gameObject());
    ai->ChangeFaction(2);
    EXPECT_FALSE(ai->target);
    EXPECT_EQ(ai->factionNum, 2);
}

using AISetUpTest = AiFixture;

TEST_F(AISetUpTest, ReEnablingRepeatsTheSetUpWithTheSameTwoSources) {
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) { a.standWatch = true; });
    Run(0.5f);
    EXPECT_EQ(ai->gameObject()->GetComponents<AudioSource>().size(), 2u);
    EXPECT_EQ(ai->searchMask, 1059841u);
    EXPECT_EQ(ai->footstepsFx->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(ai->footstepsFx->maxDistance, 10);
    EXPECT_FLOAT_EQ(ai->vocalFx->volume, 0.7f);
    // A fresh set-up leaves neither of these values, so the checks below can tell that enabling
    // the AI again reset them.
    ai->attackedTime = 5;
    ai->attackFinished = false;  // died mid-shot
    ai->SetEnabled(false);
    ai->SetEnabled(true);
    EXPECT_EQ(ai->gameObject()->GetComponents<AudioSource>().size(), 2u);
    EXPECT_FLOAT_EQ(ai->attackedTime, -16);
    EXPECT_TRUE(ai->attackFinished) << "a recycled body can move and shoot again";
    EXPECT_TRUE(ai->IsRoutineRunning("SpawnNPC"));
}

TEST_F(AISetUpTest, TheSpawnRollRemovesCharactersBeforeTheyRegister) {
    AI* kept = MakeEnemy("Kept", {0, 0, -10});
    AI* lost = MakeEnemy("Lost", {3, 0, -10}, [](AI& a) { a.randomSpawnChance = 0; });
    // Taken before the first step, because the roll destroys the object and `lost` then dangles,
    // while the Ref turns false.
    Ref<GameObject> lostObj(lost->gameObject());
    Run(0.1f);
    EXPECT_FALSE(lostObj);
    ASSERT_EQ(registry->Npcs.size(), 1u);
    EXPECT_EQ(registry->Npcs.front().Get(), kept);
    EXPECT_EQ(kept->NPCMgrObj.Get(), registry->gameObject());
}

TEST_F(AISetUpTest, ClipSetUpFollowsTheAuthoredSpeeds) {
    AI* ai = MakeEnemy("Guard", {0, 0, -10}, [](AI& a) {
        a.walkAnimSpeed = 0.8f;
        a.runAnimSpeed = 1.4f;
        a.shootAnimSpeed = 2;
    });
    // No step is run here: activation inside MakeEnemy has already set up the clip states.
    Animation* anim = ai->AnimationComponent.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->State("walk")->speed, 0.8f);
    EXPECT_FLOAT_EQ(anim->State("run")->speed, 1.4f);
    EXPECT_FLOAT_EQ(anim->State("shoot")->speed, 2);
    EXPECT_EQ(anim->State("shoot")->wrapMode, WrapMode::Once);
    EXPECT_EQ(anim->State("idle")->layer, -1);
    EXPECT_EQ(anim->State("shoot")->layer, 0);
    EXPECT_TRUE(anim->IsPlaying("idle"));
}

TEST_F(AISetUpTest, WithoutAPlayerTheCharacterStaysIdle) {
    GameObject::Destroy(player->gameObject());
    Run(0.1f);
    AI* ai = MakeEnemy("Guard", {0, 0, -10});
    Run(1);
    EXPECT_TRUE(log.Contains("no player found"));
    EXPECT_FALSE(ai->IsRoutineRunning("SpawnNPC"));
    EXPECT_FALSE(ai->IsRoutineRunning("StandWatch"));
}

}  // namespace
