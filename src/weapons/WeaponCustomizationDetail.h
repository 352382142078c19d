#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"

// One customization option: an attachment on the model (muzzle, sight) or a skin.
struct WeaponCustomizationDetail {
    std::string name;
    int32_t Id = 0;
    std::string detail;
    Ref<GameObject> customizeObject;      // the attachment (Muzzle, Sight)
    std::shared_ptr<Picture> btnTexture;  // the button picture
    std::shared_ptr<Picture> texture;     // a skin's texture of the rifle's model
    std::shared_ptr<Picture> reticle;     // a sight's reticle in the scope (none: the scope's own)
    bool unlock = false;                  // owned, loaded from the bought key
    bool buy = false;                     // bought in this panel
    bool selected = false;                // equipped, loaded from the selected key
    int32_t price = 0;
    // What the option does to the rifle in a mission (1 or 0: nothing).
    float zoom = 0;    // a sight's magnification
    float noise = 1;   // a muzzle's share of the range at which enemies hear a shot
    float recoil = 1;  // a muzzle's share of the rifle's kick

    bool Owned() const { return unlock || buy; }

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("Id", Id);
        v.Field("detail", detail);
        v.Field("customizeObject", customizeObject);
        v.Field("btnTexture", btnTexture);
        v.Field("texture", texture);
        v.Field("reticle", reticle);
        v.Field("unlock", unlock);
        v.Field("buy", buy);
        v.Field("selected", selected);
        v.Field("price", price);
        v.Field("zoom", zoom);
        v.Field("noise", noise);
        v.Field("recoil", recoil);
    }
};
