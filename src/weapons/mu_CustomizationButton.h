#pragma once
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// An option button of the customization panel: lock (not owned), equipped tick, picture
// and the highlight of the previewed option.
class mu_CustomizationButton : public Component {
public:
    Ref<Text> txtName;
    Ref<GameObject> imgLock, imgSelected;
    Ref<Image> imgGun;  // shows the option's picture
    Ref<GameObject> imgBorder;

    void Fields(FieldVisitor& v) override;
    void UpdateData(bool unlock, bool selected, bool buy);
};
