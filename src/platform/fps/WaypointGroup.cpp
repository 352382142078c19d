/*
 * Holds a route as a list of objects and converts both ways between an index and a waypoint's
 * transform.
 */
#include "platform/fps/WaypointGroup.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(WaypointGroup)

void WaypointGroup::OnCreate() {
    if (!wayPoints.empty()) return;
    for (size_t i = 0; i < transform().childCount(); ++i)
        wayPoints.emplace_back(transform().GetChild(i)->gameObject());
}

Transform* WaypointGroup::Waypoint(size_t index) const {
    if (index >= wayPoints.size() || !wayPoints[index]) return nullptr;
    return &wayPoints[index]->transform();
}

int WaypointGroup::IndexOf(const Transform* waypoint) const {
    // Empty entries are passed over but keep their place, so the result is valid as an argument to
    // Waypoint.
    for (size_t i = 0; i < wayPoints.size(); ++i)
        if (wayPoints[i] && &wayPoints[i]->transform() == waypoint) return static_cast<int>(i);
    return -1;
}
