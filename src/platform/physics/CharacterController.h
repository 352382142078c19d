#pragma once
#include <cmath>
#include <cstdint>

#include "platform/physics/Collider.h"

class PhysicsWorld;
struct CastFilter;

// What a Move touched (bit flags).
enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4
};

// A kinematic upright capsule for the player: Move() walks it through the level, sliding
// along walls, climbing steps up to `stepOffset`, and standing on ground no steeper than
// `slopeLimit`. It is blocked by every enabled, non-trigger collider in `collisionMask`
// except its own object's tree and colliders ignored against it (IgnoreCollision). No
// gravity of its own: the caller adds the fall each frame. It is itself a capsule
// collider for casts (rays meet the player's body).
class CharacterController : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    float stepOffset = 0.3f;     // metres
    float slopeLimit = 45.0f;    // degrees
    float skinWidth = 0.02f;     // gap kept to surfaces, metres
    int32_t collisionMask = -1;  // layers that block (all by default)

    // Moves by `motion` metres (world space) and returns what was touched. Moves the
    // object's transform.
    uint32_t Move(Vec3 motion);
    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    // Displacement of the last Move divided by the frame time (0 when time stands still).
    Vec3 velocity() const { return velocity_; }
    // Normal of the ground under the capsule after the last Move (up when airborne).
    Vec3 groundNormal() const { return groundNormal_; }

    void Fields(FieldVisitor& v) override;

protected:
    void ComputeShape(WorldShape& out) const override;

private:
    // Standing on the ground with nothing to do but stay there, and nothing near that
    // moves or could have changed since the last Move: that Move's answer holds.
    bool StillAtRest(PhysicsWorld& world, Vec3 motion, const CastFilter& filter) const;
    // Where the last Move left the capsule, to tell whether anything changed since.
    struct Rest {
        Vec3 position{NAN, NAN, NAN};  // the object's, after the Move (a turn is no change)
        uint64_t statics = 0;          // the world's count of level changes
        float radius = 0, height = 0;
        Vec3 center{0, 0, 0};
    };

    Rest rest_;
    float radius_ = 0.4f;
    float height_ = 1.8f;
    bool grounded_ = false;
    uint32_t flags_ = CollisionNone;
    Vec3 velocity_{0, 0, 0};
    Vec3 groundNormal_{0, 1, 0};
};
