/*
 * Brings up the front end by spawning windows from authored templates. OnStart opens the first
 * two, and the other Init methods wait for a caller. They all go through SpawnWindow, so the check
 * for an unset template sits in one place.
 */
#include "frontend/UIManager.h"

#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(UIManager)

void UIManager::Fields(FieldVisitor& v) {
    Singleton<UIManager>::Fields(v);
    v.Field("winTopPanel", winTopPanel);
    v.Field("menuObj", menuObj);
    v.Field("winAdventure", winAdventure);
    v.Field("WeaponStoreObj", WeaponStoreObj);
    v.Field("winMapSelection", winMapSelection);
    v.Field("winLoading", winLoading);
}

void UIManager::OnStart() {
    InitTopPanel();
    InitMenu();
}

void UIManager::InitTopPanel() { SpawnWindow(winTopPanel); }
void UIManager::InitMenu() { SpawnWindow(menuObj); }
void UIManager::InitAdventure() { SpawnWindow(winAdventure); }
void UIManager::InitWeaponStore() { SpawnWindow(WeaponStoreObj); }
void UIManager::InitMaps() { SpawnWindow(winMapSelection); }
void UIManager::InitLoading() { SpawnWindow(winLoading); }

void UIManager::SpawnWindow(const Ref<GameObject>& window) {
    if (window) GameObject::Spawn(*window);
}
