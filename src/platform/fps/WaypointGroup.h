#pragma once
#include <vector>

#include "platform/engine/Component.h"

class Transform;

// An ordered patrol route. `wayPoints` is authored; left empty, it is filled with the
// object's children in order when the group is created.
class WaypointGroup : public Component {
public:
    std::vector<Ref<GameObject>> wayPoints;

    void Fields(FieldVisitor& v) override { v.Field("wayPoints", wayPoints); }
    void OnCreate() override;

    size_t Count() const { return wayPoints.size(); }
    // The waypoint's transform, or null for an index out of range or a missing object.
    Transform* Waypoint(size_t index) const;
    // Zero-based position of the transform in the list, or -1.
    int IndexOf(const Transform* waypoint) const;
};
