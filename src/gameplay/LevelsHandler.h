#pragma once
#include <string>
#include <vector>

#include "gameplay/Wave.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

class GameObject;

// A campaign level record of a mission group's content, one per mission Id.
// showTime, time, cutScene, showInstructions and instructions are designer notes that
// no step reads.
struct LevelsHandler {
    std::string name;  // shown by the level list
    Ref<GameObject> levelObj;
    Ref<GameObject> startPos;  // the player's start position and rotation
    bool showTime = false;
    float time = 0;
    bool showCutScene = false;  // destroy the scene's cut-scene objects at the start
    Ref<GameObject> cutScene;
    bool showStartCamLerp = false;  // fly the intro camera to lerpTargetPos first
    Ref<GameObject> lerpTargetPos;
    bool showInstructions = false;
    std::string instructions;
    std::vector<Wave> waves;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("levelObj", levelObj);
        v.Field("startPos", startPos);
        v.Field("showTime", showTime);
        v.Field("time", time);
        v.Field("showCutScene", showCutScene);
        v.Field("cutScene", cutScene);
        v.Field("showStartCamLerp", showStartCamLerp);
        v.Field("lerpTargetPos", lerpTargetPos);
        v.Field("showInstructions", showInstructions);
        v.Field("instructions", instructions);
        v.Field("waves", waves);
    }
};
