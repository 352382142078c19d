#pragma once
class GameObject;

// Who dealt a hit and how. The attacker may be null (a fall, the level).
struct DamageInfo {
    GameObject* attacker = nullptr;
    bool melee = false;      // a melee weapon's swing
    bool explosion = false;  // explosions never turn a character against its attacker
    bool headShot = false;   // the hit met a collider tagged "Head"
    bool legShot = false;    // the hit met the body below the hips (CharacterDamage::LegsAt)
};
