#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

// Moves its object over the scene's navigation mesh toward a destination, avoiding other
// agents. Speeds in metres per second, acceleration in m/s², angles in degrees.
//
// The agent is placed on the mesh when enabled (or on its first frame, once the mesh is
// baked): at the nearest mesh point within about its height. An agent without a path
// that has come to rest leaves the crowd simulation and costs nothing per frame (moving
// agents do not steer around resting ones); a new destination brings it back. Moving the object's
// transform from outside teleports the agent (as Warp). With no mesh in the scene a
// warning is logged once and the agent stays put.
class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float stoppingDistance = 0.0f;
    bool updateRotation = true;
    // Holds the agent (it brakes at `acceleration`) without dropping its path.
    bool isStopped = false;

    // Plans a path to `target`. False (and no path) when the target is not near the mesh
    // or the agent is not on the mesh. A target that cannot be reached gives a partial
    // path to the closest reachable point (pathStatus PathPartial).
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Drops the path; the agent brakes to a halt.
    void ResetPath();
    // Teleports to the nearest mesh point; false when none is near.
    bool Warp(Vec3 position);

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are planned at once
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Metres left along the path (0 without a path).
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0 || restRef_ != 0; }
    Vec3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void Fields(FieldVisitor& v) override;

    // --- For NavMesh ---
    // Pushes changed settings to the crowd before a step.
    void PushParams();
    // Takes the crowd's position and velocity after a step.
    void PullState(float dt);
    // The mesh changed or went away.
    void Detach();
    // In the crowd simulation (moving or braking), as opposed to resting.
    bool inCrowd() const { return crowdIndex_ >= 0; }
    int crowdIndex() const { return crowdIndex_; }

private:
    // Whether the path left is at most `within` metres (the crowd's agent `ag` is ours).
    bool Arrived(const NavCrowd::Agent& ag, float within) const;
    // Settings last handed to the crowd, to notice changes.
    struct Applied {
        float speed, acceleration, radius, height;
        bool stopped;
        bool operator==(const Applied&) const = default;
    };
    void TryPlace();
    bool Place(Vec3 position);
    bool JoinCrowd();
    void Rest();
    void Leave();
    NavCrowd::Params CrowdParams();

    NavMesh* nav_ = nullptr;
    int crowdIndex_ = -1;
    uint32_t restRef_ = 0;  // mesh polygon under a resting agent (0 while in the crowd)
    bool registered_ = false;
    bool warnedNoMesh_ = false;
    bool hasPath_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    Vec3 destination_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    Quat facedRotation_{1, 0, 0, 0};   // the local rotation last written, turned toward...
    Vec3 facedHeading_{0, 0, 0};       // ...this heading, reached (zero while still turning)
    uint64_t writtenVersion_ = ~0ull;  // transform version after our last write
    uint64_t placedGeneration_ = ~0ull;
    Applied applied_{};
};
