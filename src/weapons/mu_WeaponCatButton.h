#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A category button of the weapon store: the category's name and picture.
class mu_WeaponCatButton : public Component {
public:
    Ref<Text> txtweaponCatName;
    Ref<Image> imgGun;

    void Fields(FieldVisitor& v) override;
    void UpdateData(const std::string& weaponCatName);
};
