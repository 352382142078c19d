#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/MathTypes.h"

class PhysicsWorld;
class btCollisionObject;
class btConvexShape;

// Axis-aligned box in world space (metres).
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// The world-space form of a collider's shape, as the queries test it. Box: `center`,
// `rotation`, `halfExtents`. Sphere: `center`, `radius`. Capsule: the segment `a`-`b`
// (around `center`, along object axis `axis` turned by `rotation`) and `radius`.
struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    glm::mat3 basis{1.0f};  // `rotation` as a matrix, for quick box tests
    Vec3 halfExtents{0, 0, 0};
    Vec3 a{0, 0, 0}, b{0, 0, 0};
    float halfHeight = 0;  // capsule: half the length of `a`-`b`, as sized (before turning)
    float radius = 0;
    int axis = 1;  // capsule axis in object space: 0 X, 1 Y, 2 Z
};

// Base of the collision shapes. A collider takes part in queries while it is enabled on
// an active object; it uses its object's layer (0..31) and tag as they are at query time.
// Shapes follow their object's position, rotation and scale (see PhysicsWorld for when
// moved colliders are picked up). Shape settings changed after the collider is live go
// through the setters, which reshape it.
class Collider : public Component {
public:
    Collider();
    // Copies the authored settings only; a copy gets its own collision object when enabled.
    Collider(const Collider& other);
    ~Collider() override;

    // Triggers are skipped by casts unless a cast asks for them, and never block a
    // CharacterController.
    bool isTrigger = false;

    Vec3 center() const { return center_; }
    void SetCenter(Vec3 localCenter);
    // Level geometry that never moves: what the navigation mesh is baked from. ("static")
    bool isStatic() const { return static_; }
    void SetStatic(bool isStatic) { static_ = isStatic; }

    // World-space bounding box of the shape as last synchronised.
    Bounds bounds() const;
    const WorldShape& worldShape() const { return shape_; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    // --- For the collision world ---
    // Bullet's object and shape, made the first time a sweep or an overlap reaches this
    // collider (MakeBullet): null before. Rays never need them.
    btCollisionObject* collisionObject() const { return object_.get(); }
    btConvexShape* bulletShape() const;
    void MakeBullet();
    // Whether the world shape has been built (since joining).
    bool built() const { return shaped_; }
    // Rebuilds the world shape (and the Bullet shape, once made) from the current transform.
    void Rebuild();
    // A moved object: the world shape follows it, the Bullet shape stays, and Bullet's
    // placement waits for PlaceBullet (the world calls it before Bullet is next used).
    // False (nothing done) when the size changed too: Rebuild then.
    bool Follow();
    void PlaceBullet();
    // Index in the world's collider table, or -1 when not in a world.
    int worldIndex = -1;
    // Cells of the world's ray grid holding this collider (x0, z0, x1, z1), and its box's
    // slot there (-1 when not in the grid).
    std::array<int, 4> gridRange{0, 0, -1, -1};
    int gridSlot = -1;
    // Order of joining the world, for stable ordering of equal results.
    uint64_t joinOrder = 0;
    // Transform version of the owner when the shape was last built.
    uint64_t syncedVersion = ~0ull;
    // Moved since Bullet's broadphase last took its box.
    bool aabbStale = false;
    // The size the Bullet shape was made with: a moved collider keeps that shape.
    struct BuiltSize {
        WorldShape::Kind kind = WorldShape::Kind::Box;
        int axis = 1;
        float radius = 0, halfHeight = 0;
        Vec3 halfExtents{0, 0, 0};
    };

protected:
    // Fills `out` from the object's current transform (scale applied).
    virtual void ComputeShape(WorldShape& out) const = 0;
    // Asks the world to rebuild this collider before the next query.
    void MarkShapeChanged();
    Vec3 center_{0, 0, 0};

private:
    bool KeepsSize(const WorldShape& next) const;
    void Place(WorldShape& next);
    // A root object that only moved (same rotation and scale as when placed): the shape
    // goes with it, without the world matrix.
    bool Translate();

    // What the shape was last worked out from (a root's rotation and scale) and its
    // centre relative to the position, and its segment's end `b` relative to its centre.
    struct Placement {
        bool root = false;
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        Vec3 center{0, 0, 0}, halfSegment{0, 0, 0};
    };

    bool static_ = false;
    PhysicsWorld* world_ = nullptr;
    WorldShape shape_;
    BuiltSize built_;
    Placement placed_;
    bool resized_ = false;  // a setter changed the shape: make a new Bullet shape
    bool shaped_ = false;   // `shape_` and `built_` hold a built shape
    std::unique_ptr<btConvexShape> btShape_;
    std::unique_ptr<btCollisionObject> object_;
};
