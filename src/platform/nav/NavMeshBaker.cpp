/*
 * Turns static box colliders into world-space triangles and runs them through Recast and then
 * Detour to get a navigation mesh held in one tile. FromStaticColliders collects the triangles by
 * way of AddBox; Bake then checks the settings, converts them to cell units with MakeConfig and
 * feeds each stage's result to the next. A stage that fails sets `error` and returns null, and the
 * Recast intermediates free themselves on every such exit. The mesh handed back owns its tile
 * data, and the caller must release it with dtFreeNavMesh.
 */
#include "platform/nav/NavMeshBaker.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// One overload per Recast type, since each has to go back through its own free function rather
// than delete.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Detour's standard query filter accepts a polygon only if it shares a flag with the filter, so a
// polygon left at 0 is never walked on.
constexpr unsigned short kWalkableFlag = 1;

// Recast counts in whole cells, so clearances round up and the climb rounds down, both to the
// cautious side. With the default settings a height of 2.0 m becomes 10 cells, a climb of 0.4 m
// becomes 2, and a radius of 0.5 m (1.67 cells) becomes 2, which is 0.6 m.
rcConfig MakeConfig(const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells, Recast wants its area: 8 becomes 64 cells
    // and 20 becomes 400.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    // A distance of 0 turns off the sampling of surface heights. Otherwise cells become metres: 6
    // cells of 0.3 m sample every 1.8 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    return cfg;
}

// The comparisons are written negated so that NaN, which fails every comparison, is rejected too.
bool SettingsValid(const NavMeshSettings& s, std::string& error) {
    if (!(s.cellSize > 0.01f) || !(s.cellHeight > 0.01f)) {
        error = "cellSize and cellHeight must be above 0.01";
        return false;
    }
    if (!(s.agentHeight > 0) || !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0)) {
        error = "agentHeight must be positive, agentRadius and agentMaxClimb not negative";
        return false;
    }
    return true;
}
}  // namespace

// Corner i takes its signs from its bits: bit 0 is x, bit 1 is y, bit 2 is z, so corner 5 is (+x,
// -y, +z). `base` shifts the indices past the vertices of boxes added before.
void NavGeometry::AddBox(Vec3 center, Quat rotation, Vec3 h) {
    const int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const Vec3 p = center + rotation * local;
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    // Faces by corner bits; each quad split in two, then wound outward.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto corner = [&](int i) {
        return Vec3(vertices[(base + i) * 3], vertices[(base + i) * 3 + 1], vertices[(base + i) * 3 + 2]);
    };
    // Both triangles of a quad share its first corner: {0, 2, 6, 4} gives (0, 2, 6) and (0, 6, 4).
    for (const auto& f : kFaces) {
        for (int tri = 0; tri < 2; ++tri) {
            int a = f[0], b = f[1 + tri], c = f[2 + tri];
            const Vec3 n = glm::cross(corner(b) - corner(a), corner(c) - corner(a));
            // Points from the box centre to the middle of the triangle. If the normal runs against
            // it the winding faces inward, and swapping b and c turns it round.
            const Vec3 out = (corner(a) + corner(b) + corner(c)) / 3.0f - center;
            // Recast takes a triangle as walkable when cross(b-a, c-a) points up.
            if (glm::dot(n, out) < 0) std::swap(b, c);
            triangles.insert(triangles.end(), {base + a, base + b, base + c});
        }
    }
}

NavGeometry NavGeometry::FromStaticColliders() {
    NavGeometry g;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Prepare();
    for (Collider* c : world.Colliders()) {
        auto* box = dynamic_cast<BoxCollider*>(c);
        // The cast gives null for other collider kinds, so spheres and capsules add nothing to the
        // mesh even when static.
        if (!box || !box->isStatic() || box->isTrigger) continue;
        const WorldShape& s = box->worldShape();
        g.AddBox(s.center, s.rotation, s.halfExtents);
    }
    return g;
}

dtNavMesh* NavMeshBaker::Bake(const NavGeometry& geometry, const NavMeshSettings& settings,
                              std::string& error) {
    // Has to come before MakeConfig, which divides by both cell sizes.
    if (!SettingsValid(settings, error)) return nullptr;
    const int nverts = static_cast<int>(geometry.vertices.size() / 3);
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    // Also guards rcCalcBounds below, which reads the first vertex without checking that there is
    // one.
    if (ntris == 0) {
        error = "the scene has no static box colliders to walk on";
        return nullptr;
    }
    rcConfig cfg = MakeConfig(settings);
    const float* verts = geometry.vertices.data();
    const int* tris = geometry.triangles.data();
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // False switches off Recast's own logging and timers; failures are told through `error` alone.
    rcContext ctx(false);

    // 1. Voxelise the level and keep the spans an agent can stand in.
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid (raise cellSize)";
        return nullptr;
    }
    // Areas start at 0, meaning not walkable, and the marking step changes only triangles within
    // the slope limit. Steeper ones are still rasterised, so they stand as obstacles.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb)) {
        error = "rasterising the level failed";
        return nullptr;
    }
    // The order matters: this filter can make low obstacles walkable again, so it must run before
    // the ledge filter or it would undo that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // 2. Regions of the walkable surface, shrunk by the agent radius.
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Each call needs the result of the one before, and || stops at the first failure. Eroding
    // first makes the distance field and the regions see the area already shrunk. The border size
    // is 0 because the single tile has no neighbours.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building walkable regions failed";
        return nullptr;
    }

    // 3. Outlines, convex polygons and height detail.
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // The detail step reads the compact heightfield again for surface heights, so `chf` has to
    // live until here.
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building polygons failed";
        return nullptr;
    }
    // Recast does not count an empty result as a failure. It comes about, for instance, when every
    // surface is narrower than twice the agent radius.
    if (pmesh->npolys == 0) {
        error = "nothing in the scene is walkable with these agent settings";
        return nullptr;
    }
    // The flag is derived from the area, so it must be set before the area is reset to 0.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    }

    // 4. Detour's runtime mesh.
    dtNavMeshCreateParams params{};
    // These pointers are only borrowed. dtCreateNavMeshData copies what it needs into its own
    // buffer, so the Recast meshes may go when Bake returns.
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in metres, hence the settings and not the cell counts in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the mesh is too large for one tile (raise cellSize)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the mesh owner of `data` once init succeeds. Until then the buffer
    // is still ours, so a failure frees it here; dtFreeNavMesh accepts a null mesh.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "Detour refused the mesh";
        return nullptr;
    }
    return mesh;
}
