#include "frontend/UIManager.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"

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

void UIManager::InitTopPanel() { SpawnWindow(winTopPanel, "winTopPanel"); }
void UIManager::InitMenu() { SpawnWindow(menuObj, "menuObj"); }
void UIManager::InitAdventure() { SpawnWindow(winAdventure, "winAdventure"); }
void UIManager::InitWeaponStore() { SpawnWindow(WeaponStoreObj, "WeaponStoreObj"); }
void UIManager::InitMaps() { SpawnWindow(winMapSelection, "winMapSelection"); }
void UIManager::InitLoading() { SpawnWindow(winLoading, "winLoading"); }

void UIManager::SpawnWindow(const Ref<GameObject>& window, const char* field) {
    if (!window) {
        Log::Warning("UIManager on '" + gameObject()->name + "' has no " + field +
                     " template set: no window is spawned.");
        return;
    }
    GameObject::Spawn(*window);
}
