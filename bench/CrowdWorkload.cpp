/*
 * Builds a level of blocks, fills it with characters and advances them one fixed frame at a time
 * while counting the work done. The constructor's order matters: the ground and blocks exist
 * before the bake, and the mesh and registry before the characters that use them. Step then runs
 * the engine first, and afterwards gives the wanderers new paths and a staggered share of them a
 * look around. bodies_ and lastPositions_ grow together and share one index. Placement and walking
 * directions are drawn from random_, so adding or reordering draws changes the whole run.
 */
#include "CrowdWorkload.h"

#include <malloc.h>

#include <cmath>
#include <string>

#include "BenchBrain.h"
#include "BenchPlayer.h"
#include "ai/AI.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/NpcRegistry.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kGroundSize = 200;
constexpr int kBlocksPerSide = 10;
constexpr float kBlockSpacing = 18;
constexpr Vec3 kBlockSize{4, 8, 4};
constexpr float kLaneHalfLength = 90;
constexpr float kLaneHalfWidth = 3;
constexpr float kWalkDistance = 20;
constexpr float kSightRange = 30;
constexpr float kEyeHeight = 1.6f;
constexpr float kPlayerAimHeight = 0.45f;  // a quarter of the player's capsule
constexpr int kCharacterLayer = 10;
constexpr int kSettleFrames = 10;  // set-up routines and first paths, before counting

void Block(Vec3 position, Vec3 size) {
    GameObject* go = GameObject::Create("Block");
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(size);
    go->AddComponent<BoxCollider>()->SetStatic(true);
}

// Counts bytes in allocated heap blocks, so memory that was freed but is still held by the process
// does not add to it.
size_t HeapInUse() { return mallinfo2().uordblks; }
}  // namespace

CrowdWorkload::CrowdWorkload(int characters, Kind kind, uint32_t seed) : kind_(kind), random_(seed) {
    std::string error;
    if (!content_.Open(SNIPER_SOURCE_CONTENT, error)) Log::Warning(error);
    engine_.SetContent(&content_);
    Random::Seed(seed);
    BuildLevel();
    auto* settings = GameObject::Create("NavMesh")->AddComponent<NavMeshSettings>();
    settings->maxAgents = std::max(characters, 16);
    NavMesh::Get().SetSource(settings);
    // The bake needs the blocks already in place, and OnMesh below redraws until the mesh gives it
    // a point, so neither step can move.
    NavMesh::Get().EnsureBaked();
    registry_ = GameObject::Create(NpcRegistry::kObjectName)->AddComponent<NpcRegistry>();
    GameObject* player = nullptr;
    if (kind == Kind::Hunters) {
        player = AddStandingPlayer({0, 0, 0});
        player->GetComponent<PlayerCharacter>()->hitPoints = INFINITY;  // the hunt goes on
    } else {
        player = GameObject::Create("Player");
        player->layer = 11;
        auto* body = player->AddComponent<CapsuleCollider>();
        body->SetCenter({0, 0.9f, 0});
        body->SetRadius(0.4f);
        body->SetHeight(1.8f);
    }
    registry_->playerObj = Ref<GameObject>(player);
    // One engine frame runs before the heap baseline, so what the level and player allocate in it
    // is not charged to the characters.
    engine_.Step(kStep);

    const size_t heapBefore = HeapInUse();
    for (int i = 0; i < characters; ++i) {
        const Vec3 at = OnMesh(LanePoint());
        if (kind == Kind::Hunters)
            AddHunter(at, i % 2 == 1);
        else
            AddWanderer(at, i % 3 + 1);
    }
    for (int i = 0; i < kSettleFrames; ++i) Step();
    // The cast comes before the subtraction, so a heap that shrank gives a negative figure instead
    // of wrapping around.
    heapPerCharacter_ = characters ? (static_cast<double>(HeapInUse()) - heapBefore) / characters : 0;
    size_t placed = 0;
    for (const Ref<GameObject>& body : bodies_)
        if (auto* agent = body.Get() ? body->GetComponent<NavMeshAgent>() : nullptr)
            placed += agent->isOnNavMesh();
    if (placed != bodies_.size())
        Log::Warning("only " + std::to_string(placed) + " of " + std::to_string(bodies_.size()) +
                     " characters on the mesh");
    // Drops the work of the settling frames; with frames back at 0, the stagger in Step also
    // restarts at phase 0.
    counters_ = Counters{};
}

CrowdWorkload::~CrowdWorkload() = default;

// Zeroes the height and measures from the origin, where the player was placed; characters that no
// longer exist are skipped.
int CrowdWorkload::Near(float metres) const {
    int near = 0;
    for (const Ref<GameObject>& body : bodies_)
        if (body.Get()) near += glm::length(body->transform().position() * Vec3(1, 0, 1)) <= metres;
    return near;
}

void CrowdWorkload::BuildLevel() {
    Block({0, -0.5f, 0}, {kGroundSize, 1, kGroundSize});
    // Centres the grid on the origin: -18 * 9 / 2 = -81, so block centres run from -81 to 81.
    const float first = -kBlockSpacing * (kBlocksPerSide - 1) / 2;
    for (int z = 0; z < kBlocksPerSide; ++z)
        for (int x = 0; x < kBlocksPerSide; ++x)
            Block({first + x * kBlockSpacing, kBlockSize.y / 2, first + z * kBlockSpacing}, kBlockSize);
}

float CrowdWorkload::Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(random_() - random_.min()) /
                    static_cast<float>(random_.max() - random_.min());
}

Vec3 CrowdWorkload::LanePoint() {
    // Lanes run midway between the block rows and columns, both ways.
    const int lane = static_cast<int>(Uniform(1, kBlocksPerSide - 0.001f));
    // Lane 1 is centred on -90 + 18 = -72, midway between blocks at -81 and -63. The upper bound
    // of 9.999 keeps the truncated lane number within 1 to 9.
    const float across =
        -kBlockSpacing * kBlocksPerSide / 2 + lane * kBlockSpacing + Uniform(-kLaneHalfWidth, kLaneHalfWidth);
    const float along = Uniform(-kLaneHalfLength, kLaneHalfLength);
    return Uniform(0, 1) < 0.5f ? Vec3(across, 0, along) : Vec3(along, 0, across);
}

// Tries the given point first, then fresh lane points until one lies within reach of the mesh, and
// returns the position found there.
Vec3 CrowdWorkload::OnMesh(Vec3 p) {
    NavMeshHit hit;
    while (!NavMesh::SamplePosition(p, hit, 2)) p = LanePoint();
    return hit.position;
}

void CrowdWorkload::AddWanderer(Vec3 at, int faction) {
    GameObject* go = GameObject::Create("Wanderer");
    go->layer = kCharacterLayer;
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<CapsuleCollider>();
    body->SetCenter({0, 0.9f, 0});
    body->SetRadius(0.4f);
    body->SetHeight(1.8f);
    go->AddComponent<CharacterDamage>();
    // A voice and footsteps, as every game character has; silent here.
    for (int i = 0; i < 2; ++i) go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = 1;
    agent->acceleration = 60;
    agent->angularSpeed = 360;
    agent->radius = 0.4f;
    agent->height = 1.8f;
    auto* brain = go->AddComponent<BenchBrain>();
    brain->faction = faction;
    registry_->Add(*brain);
    // These are raw pointers that Step uses without a check, so a wanderer must stay alive as long
    // as its entry; bodies_ holds a Ref that can be tested instead.
    walkers_.push_back({brain, agent, body});
    bodies_.emplace_back(go);
    lastPositions_.push_back(at);
}

// Without the template nothing is added, so characters() reports how many were really made, not
// how many were asked for.
void CrowdWorkload::AddHunter(Vec3 at, bool zombie) {
    GameObject* original = engine_.Template(zombie ? "EnemyZombie" : "Enemy");
    if (!original) return;
    // Made under an inactive holder, as a spawner does, so the copy is whole and set up
    // as a hunter before it is enabled.
    if (!holder_) {
        holder_ = GameObject::Create("Spawning");
        holder_->SetActive(false);
    }
    GameObject* go = GameObject::Spawn(*original, at, Quat(1, 0, 0, 0), &holder_->transform());
    go->GetComponent<AI>()->huntPlayer = true;
    go->transform().SetParent(nullptr, true);
    bodies_.emplace_back(go);
    lastPositions_.push_back(at);
}

// Makes up to eight tries in random directions. A point off the mesh uses up a try but is not
// counted as a path request, while a refused destination is. If every try fails, the walker still
// has no path and Step calls this again next frame.
void CrowdWorkload::Wander(Walker& w) {
    const Vec3 from = w.agent->transform().position();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float angle = Uniform(0, 6.2831853f);
        NavMeshHit hit;
        const Vec3 p = from + Vec3(std::cos(angle), 0, std::sin(angle)) * kWalkDistance;
        if (!NavMesh::SamplePosition(p, hit, 2)) continue;
        ++counters_.pathRequests;
        if (w.agent->SetDestination(hit.position)) return;
    }
}

void CrowdWorkload::Look(Walker& w) {
    const Vec3 position = w.agent->transform().position();
    const Vec3 eye = position + Vec3(0, kEyeHeight, 0);
    // Aims at a fixed point above the origin; the vector's own length limits the ray, so it ends
    // at the player.
    const Vec3 toPlayer = Vec3(0, kPlayerAimHeight, 0) - eye;
    RaycastHit hit;
    Physics::Raycast(eye, toPlayer, hit, glm::length(toPlayer), LayerMask::kAll, false, w.body);
    ++counters_.rays;
    // Cleared first because SetTarget only overwrites it; a choice left from an earlier look would
    // otherwise count as a hostile found now.
    w.brain->chosen = nullptr;
    registry_->FindClosestTarget(w.brain->gameObject(), *w.brain, position, kSightRange, w.brain->faction);
    ++counters_.queries;
    counters_.hostilesFound += w.brain->chosen != nullptr;
}

void CrowdWorkload::Step() {
    engine_.Step(kStep);
    // Character i looks when i % 18 equals the phase: frame 20 has phase 2, so 2, 20, 38 and so on
    // take their turn.
    const int phase = static_cast<int>(counters_.frames % kPeriodFrames);
    for (size_t i = 0; i < walkers_.size(); ++i) {
        Walker& w = walkers_[i];
        if (!w.agent->hasPath()) Wander(w);
        if (static_cast<int>(i % kPeriodFrames) == phase) Look(w);
    }
    // Uses the same stagger, so each body is measured once in 18 frames, by the straight line
    // between samples. Entries of fallen characters stay in place to keep both vectors aligned.
    for (size_t i = phase; i < bodies_.size(); i += kPeriodFrames) {
        GameObject* body = bodies_[i].Get();
        if (!body) continue;  // killed by a hunter of another side
        const Vec3 now = body->transform().position();
        counters_.metresWalked += glm::length(now - lastPositions_[i]);
        lastPositions_[i] = now;
    }
    ++counters_.frames;
}
