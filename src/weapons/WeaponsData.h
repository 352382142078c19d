#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"
#include "weapons/WeaponsList.h"

// One category of the catalogue, in display order; `selected` (saved) marks the category
// holding the equipped weapon.
struct WeaponsData {
    std::string name;
    int32_t Id = 0;
    std::shared_ptr<Picture> weaponCatBtnSprite;
    bool selected = false;
    std::vector<WeaponsList> weaponsList;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("Id", Id);
        v.Field("weaponCatBtnSprite", weaponCatBtnSprite);
        v.Field("selected", selected);
        v.Field("weaponsList", weaponsList);
    }
};
