#pragma once
#include "core/Singleton.h"
#include "platform/engine/Ref.h"

// The front end's window templates, and the one place that spawns them. Each Init*
// spawns one more copy as a scene root (even when one is already open) and destroys
// nothing: the window that hands over disposes of itself. Before its first frame it
// brings the front end up: the top panel first, then the main menu.
//
// It lives with its scene (not on the kept managers' object), so every load of a
// front-end scene brings the windows up again.
class UIManager : public Singleton<UIManager> {
public:
    Ref<GameObject> winTopPanel;      // the top panel with balances and back button
    Ref<GameObject> menuObj;          // the main menu
    Ref<GameObject> winAdventure;     // the adventure window
    Ref<GameObject> WeaponStoreObj;   // the weapon store
    Ref<GameObject> winMapSelection;  // the mission selection
    Ref<GameObject> winLoading;       // the loading window that loads the mission

    void Fields(FieldVisitor& v) override;
    void OnStart() override;

    void InitTopPanel();
    void InitMenu();
    void InitAdventure();
    void InitWeaponStore();
    void InitMaps();
    void InitLoading();

private:
    // Spawns a copy of `window`; a template the author left unset spawns nothing (a
    // scene-level flow may leave out the top panel or the menu on purpose).
    static void SpawnWindow(const Ref<GameObject>& window);
};
