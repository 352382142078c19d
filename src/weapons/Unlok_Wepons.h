#pragma once
#include <vector>

#include "platform/engine/GameObject.h"

// On a mission's player, next to the framework's PlayerWeapons: hands over the owned
// characters' weapon slots and the chosen one. Character key a owns slot a; the chosen
// character i ("SelectedWeapon") owns slot i + 1 and is the slot the player starts with.
class Unlok_Wepons : public Component {
public:
    std::vector<Ref<GameObject>> weapons;  // the framework's weaponOrder, taken when created

    void OnCreate() override;
    // The slot the player starts with: the chosen character's.
    static int StartSlot();
};
