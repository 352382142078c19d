/*
 * Names this component as the settings source of the shared NavMesh on creation and asks for the
 * bake at start. Registering that early lets an agent or query bake sooner with these values.
 */
#include "platform/nav/NavMeshSettings.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/nav/NavMesh.h"

SNIPER_COMPONENT(NavMeshSettings)

void NavMeshSettings::OnCreate() { NavMesh::Get().SetSource(this); }

void NavMeshSettings::OnStart() { NavMesh::Get().EnsureBaked(); }

// Lists every setting of the class; a new one must be added here for visitors to see it.
void NavMeshSettings::Fields(FieldVisitor& v) {
    v.Field("cellSize", cellSize);
    v.Field("cellHeight", cellHeight);
    v.Field("agentHeight", agentHeight);
    v.Field("agentRadius", agentRadius);
    v.Field("agentMaxClimb", agentMaxClimb);
    v.Field("agentMaxSlope", agentMaxSlope);
    v.Field("regionMinSize", regionMinSize);
    v.Field("regionMergeSize", regionMergeSize);
    v.Field("edgeMaxLength", edgeMaxLength);
    v.Field("edgeMaxError", edgeMaxError);
    v.Field("detailSampleDistance", detailSampleDistance);
    v.Field("detailSampleMaxError", detailSampleMaxError);
    v.Field("maxAgents", maxAgents);
}
