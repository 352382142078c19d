/*
 * Copies the template at this object's position and rotation under its parent, or does nothing
 * without one.
 */
#include "gameplay/SpawnNPC.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(SpawnNPC)

void SpawnNPC::OnStart() {
    if (!npcObj) return;
    placed = GameObject::Spawn(*npcObj, transform().position(), transform().rotation(), transform().parent());
}
