#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/content/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/math/MathTypes.h"

class BenchBrain;
class Collider;
class NavMeshAgent;
class NpcRegistry;

// Characters at scale on a flat level: a 200 x 200 m ground with a 10 x 10 grid of
// 4 x 8 x 4 m blocks 18 m apart and a player standing at the origin; N characters
// placed at random along the lanes between the blocks.
//
// Wanderers: each carries a capsule, damage, two silent audio sources (voice and
// footsteps, as a game character has), an agent and a stub brain in the registry; it
// walks to a random point 20 m away and picks a new one when its path ends; every 0.3 s,
// staggered evenly over the 18 frames of that period, each casts a sight ray to the
// player and asks the registry for the closest hostile within 30 m.
// Hunters: the game's Enemy and EnemyZombie templates (real AI) running at the player.
//
// The counters say what work was done, so two runs (or two builds) can be checked to do
// the same.
class CrowdWorkload {
public:
    enum class Kind { Wanderers, Hunters };
    struct Counters {
        uint64_t frames = 0;
        uint64_t rays = 0;
        uint64_t queries = 0;
        uint64_t hostilesFound = 0;
        uint64_t pathRequests = 0;
        double metresWalked = 0;
    };
    static constexpr float kStep = Time::kFixedStep;
    static constexpr int kPeriodFrames = 18;  // 0.3 s at 60 Hz

    CrowdWorkload(int characters, Kind kind, uint32_t seed = 7);
    ~CrowdWorkload();

    // One fixed frame.
    void Step();
    const Counters& counters() const { return counters_; }
    // Heap growth while the characters were made and set up, per character (bytes).
    double heapPerCharacter() const { return heapPerCharacter_; }
    int characters() const { return static_cast<int>(bodies_.size()); }
    // Characters standing within `metres` of the player (how tightly the hunters crowd him).
    int Near(float metres) const;
    Kind kind() const { return kind_; }

private:
    struct Walker {
        BenchBrain* brain;
        NavMeshAgent* agent;
        const Collider* body;  // the sight ray's own capsule, skipped
    };
    void BuildLevel();
    Vec3 LanePoint();
    Vec3 OnMesh(Vec3 p);
    void AddWanderer(Vec3 at, int faction);
    void AddHunter(Vec3 at, bool zombie);
    void Wander(Walker& w);
    void Look(Walker& w);
    float Uniform(float lo, float hi);

    ContentFolder content_;
    Engine engine_;
    Kind kind_;
    std::minstd_rand random_;
    NpcRegistry* registry_ = nullptr;
    GameObject* holder_ = nullptr;
    std::vector<Walker> walkers_;
    std::vector<Ref<GameObject>> bodies_;  // every character, for the metres walked (hunters may fall)
    std::vector<Vec3> lastPositions_;      // sampled once a period, staggered
    Counters counters_;
    double heapPerCharacter_ = 0;
};
