#pragma once
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// On each mission-group button of the mission selection window: the group's name and
// picture, and the highlight frame of the active group.
class MissionGroupController : public Component {
public:
    Ref<Text> txtName;
    Ref<Image> imgMissionGroup;
    Ref<GameObject> border;  // shown on the active group's button only

    void Fields(FieldVisitor& v) override {
        v.Field("txtName", txtName);
        v.Field("imgMissionGroup", imgMissionGroup);
        v.Field("border", border);
    }
};
