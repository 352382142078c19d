#pragma once
#include "platform/engine/Ref.h"

class PlayerCharacter;
class ScopeHandler;

// Takes the player's controls away and gives them back: the input of its body (shots,
// aim, movement) and the scope's "Zoom", so nothing pressed acts on a frozen or covered
// game. The scope's enabled state is restored as it was; a dead player's input stays off.
class PlayerControlSwitch {
public:
    void Off(PlayerCharacter* player);
    void On(PlayerCharacter* player);
    bool off() const { return off_; }

private:
    static void SetInput(PlayerCharacter* player, bool on);

    bool off_ = false;
    Ref<ScopeHandler> scope_;  // the scope switched off
    bool scopeWasEnabled_ = false;
};
