#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"
#include "platform/math/MathTypes.h"

class NavMeshAgent;
class NavMeshSettings;
class dtNavMesh;
class dtNavMeshQuery;
class NavCrowd;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A point on the navigation mesh.
struct NavMeshHit {
    Vec3 position{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

// The navigation mesh of the current engine's scene and the crowd that moves its agents.
// The mesh belongs to the scene's NavMeshSettings: it is baked once per settings
// component (see NavMeshSettings for when) and dropped when that component goes.
class NavMesh final : public EngineService {
public:
    NavMesh();
    ~NavMesh() override;

    // The current engine's (made on first use).
    static NavMesh& Get();

    // The crowd moves in the engine's systems step, before the collision world syncs.
    Stage StepStage() const override { return Stage::Move; }
    void SystemsStep() override;

    // Makes `settings` the scene's bake source (the previous mesh is dropped).
    void SetSource(NavMeshSettings* settings);
    // Bakes now if there is a source and no mesh yet. Returns whether a mesh exists.
    bool EnsureBaked();
    bool HasMesh();
    // Time the last bake took, in milliseconds, and its polygon count.
    double lastBakeMilliseconds() const { return bakeMs_; }
    int PolygonCount() const;

    // Nearest point of the mesh within maxDistance of `point` (measured in 3D).
    static bool SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance);
    // Path corners from `from` to `to` (both snapped to the mesh within a few metres).
    // Returns true only for a complete path; a partial path (target not reachable) still
    // fills `corners` up to the reachable point closest to the target.
    static bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners,
                              NavMeshPathStatus* status = nullptr);

    // --- For agents ---
    dtNavMeshQuery* query() const { return query_.get(); }
    NavCrowd* crowd() const { return crowd_.get(); }
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Runs the crowd once per frame (the systems step calls it while agents are enabled).
    void StepCrowd();
    uint64_t generation() const { return generation_; }

private:
    void Drop();
    bool Bake();

    Ref<NavMeshSettings> source_;
    bool bakeTried_ = false;
    dtNavMesh* mesh_ = nullptr;
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    uint64_t steppedFrame_ = ~0ull;
    uint64_t generation_ = 0;  // bumped whenever the mesh changes, so agents re-place
    double bakeMs_ = 0;
};
