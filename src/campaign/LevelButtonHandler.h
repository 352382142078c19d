#pragma once
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// One button of the level list: name, lock picture, highlight frame and stars.
class LevelButtonHandler : public Component {
public:
    Ref<Text> txtName;
    Ref<Button> levelButtonObj;  // the clickable part
    Ref<GameObject> imgLock;
    Ref<GameObject> border;
    std::vector<Ref<GameObject>> stars;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;

    // Shows the name; shows the lock and disables the button exactly when locked; shows
    // stars 0 .. star - 1.
    void SetValues(const std::string& name, bool unlock, int star);
};
