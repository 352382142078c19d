#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"

// One weapon of the catalogue: what the store shows and charges, and its three saved
// ownership flags. Only unlock, buy and selected are ever written back.
struct WeaponsList {
    std::string name;
    int32_t Id = 0;
    std::shared_ptr<Picture> weaponBtnSprite;
    Ref<GameObject> weaponModel;  // preview template; may carry mu_WeaponCustomization
    int32_t playerLevel = 0;
    bool unlock = false;
    bool buy = false;
    bool selected = false;
    float Damage = 0;
    float FireRate = 0.1f;
    float ReloadTime = 2.5f;
    float Range = 0;
    float Accuracy = 0;
    float Weight = 0;
    float clipSize = 0;
    float Zoom = 4;         // magnification of the rifle's own sight (a bought sight may raise it)
    int32_t Price = 0;      // charged by both purchase buttons, in coins or in diamonds
    int32_t CashPrice = 0;  // shown only; nothing charges it

    bool Owned() const { return unlock || buy; }

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("Id", Id);
        v.Field("weaponBtnSprite", weaponBtnSprite);
        v.Field("weaponModel", weaponModel);
        v.Field("playerLevel", playerLevel);
        v.Field("unlock", unlock);
        v.Field("buy", buy);
        v.Field("selected", selected);
        v.Field("Damage", Damage);
        v.Field("FireRate", FireRate);
        v.Field("ReloadTime", ReloadTime);
        v.Field("Range", Range);
        v.Field("Accuracy", Accuracy);
        v.Field("Weight", Weight);
        v.Field("clipSize", clipSize);
        v.Field("Zoom", Zoom);
        v.Field("Price", Price);
        v.Field("CashPrice", CashPrice);
    }
};
