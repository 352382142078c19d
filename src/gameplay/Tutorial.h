#pragma once
#include <string>

#include "gameplay/TutorialButtons.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

class GameObject;

// One step of the controls tutorial: its hint object (carrying a TutorialInfo).
// A step authored clicked keeps its hint shown from the start.
struct Tutorial {
    std::string name;
    Ref<GameObject> obj;
    TutorialButtons tutorialButtons = TutorialButtons::LookTrack;  // not read by the manager
    bool clicked = false;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("obj", obj);
        v.Field("tutorialButtons", tutorialButtons);
        v.Field("clicked", clicked);
    }
};
