#pragma once
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A category header button of the customization panel.
class mu_CustomizationHeaderButton : public Component {
public:
    Ref<Text> txtName;
    Ref<Image> imgGun;  // shows the category picture
    Ref<GameObject> imgBorder;

    void Fields(FieldVisitor& v) override;
};
