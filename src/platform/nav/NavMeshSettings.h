#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

// Bake settings of a scene's navigation mesh; one per scene. The mesh is baked from the
// scene's static, non-trigger box colliders on the first frame of the scene (this
// component's OnStart), or earlier when an agent or a query first needs it. Distances in
// metres, angles in degrees.
class NavMeshSettings : public Component {
public:
    float cellSize = 0.3f;        // horizontal voxel size
    float cellHeight = 0.2f;      // vertical voxel size
    float agentHeight = 2.0f;     // clearance an agent needs
    float agentRadius = 0.5f;     // the mesh keeps this far from walls
    float agentMaxClimb = 0.4f;   // highest step an agent walks up
    float agentMaxSlope = 45.0f;  // steepest walkable slope
    float regionMinSize = 8.0f;   // smallest island kept, in cells (side of a square)
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cells of height
    int32_t maxAgents = 1024;           // agents that can move at once

    void OnCreate() override;
    void OnStart() override;
    void Fields(FieldVisitor& v) override;
};
