#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"
#include "weapons/CustomizableType.h"
#include "weapons/WeaponCustomizationDetail.h"

// One customization category of a weapon, with the viewpoint the store camera moves to
// while it is open.
struct Customizations {
    std::string name;
    int32_t Id = 0;
    std::shared_ptr<Picture> customizationSprite;
    CustomizableType customizableType = CustomizableType::Muzzle;
    Ref<GameObject> camTargetPos;
    std::vector<WeaponCustomizationDetail> weaponCustomizationDetail;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("Id", Id);
        v.Field("customizationSprite", customizationSprite);
        v.Field("customizableType", customizableType);
        v.Field("camTargetPos", camTargetPos);
        v.Field("weaponCustomizationDetail", weaponCustomizationDetail);
    }
};
