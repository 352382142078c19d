/*
 * Switches a player's input and the current scope off and later back on, with off_ turning a
 * repeated call in either direction into a no-op.
 */
#include "shooting/PlayerControlSwitch.h"

#include "platform/engine/GameObject.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "shooting/ScopeHandler.h"

void PlayerControlSwitch::Off(PlayerCharacter* player) {
    if (off_) return;
    off_ = true;
    SetInput(player, false);
    // Kept until On, because ScopeHandler::ins may name a different scope by then.
    scope_ = ScopeHandler::ins;
    scopeWasEnabled_ = scope_ && scope_->enabled();
    if (scope_) scope_->SetEnabled(false);
}

void PlayerControlSwitch::On(PlayerCharacter* player) {
    if (!off_) return;
    off_ = false;
    SetInput(player, true);
    if (scope_) scope_->SetEnabled(scopeWasEnabled_);
    scope_ = nullptr;
}

void PlayerControlSwitch::SetInput(PlayerCharacter* player, bool on) {
    if (player && !player->dead())
        if (auto* input = player->gameObject()->GetComponent<PlayerInput>()) input->inputEnabled = on;
}
