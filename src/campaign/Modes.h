#pragma once
#include <string>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

// An authored game mode entry of the mode screen; entry i is mode i. Its selectedMark is
// shown while it is the chosen mode.
struct Modes {
    std::string name;
    bool locked = false;
    Ref<GameObject> lockImg;
    Ref<Button> modeBtn;
    Ref<GameObject> selectedMark;  // optional

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("locked", locked);
        v.Field("lockImg", lockImg);
        v.Field("modeBtn", modeBtn);
        v.Field("selectedMark", selectedMark);
    }
};
