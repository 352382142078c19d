#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Fields.h"
#include "platform/engine/Picture.h"

// One character of the selection: the model on the stand, the coin price (0 or less is
// free) and the four statistic bars. `unlock` is refreshed from the saved key on show.
struct Characters {
    std::string name;
    Ref<GameObject> characterTemplate;
    std::shared_ptr<Picture> portrait;  // shown on the character's button
    int32_t price = 0;
    bool unlock = false;
    bool selected = false;
    float power = 0;
    float damage = 0;
    float fireRate = 0;
    float stability = 0;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("characterTemplate", characterTemplate);
        v.Field("portrait", portrait);
        v.Field("price", price);
        v.Field("unlock", unlock);
        v.Field("selected", selected);
        v.Field("power", power);
        v.Field("damage", damage);
        v.Field("fireRate", fireRate);
        v.Field("stability", stability);
    }
};
