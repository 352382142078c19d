#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A weapon button of the store's list: name, lock (not owned), equipped tick and the
// highlight border of the previewed weapon.
class mu_WeaponListButton : public Component {
public:
    Ref<Text> txtWeaponName;
    Ref<Image> imgGun;
    Ref<GameObject> imgLock, imgSelected, imgBorder;

    void Fields(FieldVisitor& v) override;
    void UpdateData(const std::string& weaponName, bool unlock, bool selected, bool buy);
};
