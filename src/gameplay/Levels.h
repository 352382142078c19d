#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/Wave.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"
#include "platform/engine/Ref.h"

class GameObject;

// A level record of a stand-alone wave scene. showInstructions and instructions are
// designer notes that no step reads.
struct Levels {
    std::string name;
    Ref<GameObject> levelObj;
    Ref<GameObject> levelStartPos;  // the player's start position and rotation
    bool showInstructions = false;
    std::string instructions;
    std::vector<Wave> waves;
    // Spare rounds every gun of the player starts the level with; 0 keeps the guns' own.
    // A level with more enemies than the guns carry rounds for sets it.
    int32_t playerAmmo = 0;
    // Characters a round of the player's rifles passes through here; 0 keeps the rifles'
    // own. A level whose enemies come in columns sets it.
    int32_t playerPenetration = 0;
    // What the level list shows of it: a line of where and who comes, and its place's picture.
    std::string description;
    std::shared_ptr<Picture> preview;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("levelObj", levelObj);
        v.Field("levelStartPos", levelStartPos);
        v.Field("showInstructions", showInstructions);
        v.Field("instructions", instructions);
        v.Field("waves", waves);
        v.Field("playerAmmo", playerAmmo);
        v.Field("playerPenetration", playerPenetration);
        v.Field("description", description);
        v.Field("preview", preview);
    }
};
