#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

class NavMeshSettings;
class dtNavMesh;

// Level geometry as triangles in world space (three indices per triangle).
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;
    // Appends a box's 12 triangles, wound so their normals face outward.
    void AddBox(Vec3 center, Quat rotation, Vec3 halfExtents);
    // The current engine's enabled, static, non-trigger box colliders.
    static NavGeometry FromStaticColliders();
};

// Recast pipeline: voxelise the geometry, keep the walkable surface, cut it into convex
// polygons and build a Detour mesh from them.
class NavMeshBaker {
public:
    // Returns the mesh, or null with `error` set (no geometry, nothing walkable, a
    // Recast step that ran out of room).
    static dtNavMesh* Bake(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);
};
