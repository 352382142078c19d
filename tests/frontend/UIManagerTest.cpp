/*
 * Checks which windows a UI manager spawns, when and in what order. Each template is a bare named
 * object, so a spawned copy can be recognised by its root name. Creating the manager spawns
 * nothing; the first frame brings up the top panel and then the menu, and each Init call adds one
 * more copy.
 */
#include <vector>

#include "FrontEndFixture.h"
#include "frontend/UIManager.h"

namespace {

class UIManagerTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        for (const char* name : {"Top", "Menu", "Store", "Maps", "Adventure", "LoadingWin"})
            MakeTemplate(name);
    }

    UIManager* MakeManager() {
        auto m = std::make_unique<UIManager>();
        m->winTopPanel = engine.Template("Top");
        m->menuObj = engine.Template("Menu");
        m->WeaponStoreObj = engine.Template("Store");
        m->winMapSelection = engine.Template("Maps");
        m->winAdventure = engine.Template("Adventure");
        m->winLoading = engine.Template("LoadingWin");
        return static_cast<UIManager*>(GameObject::Create("UIScripts")->AddComponent(std::move(m)));
    }

    // Names of the scene's roots, in order.
    std::vector<std::string> Roots() {
        std::vector<std::string> names;
        // An object marked for destruction may still be in the root list, so it is left out.
        for (auto& root : engine.ActiveScene().roots)
            if (!root->IsDestroying()) names.push_back(root->name);
        return names;
    }
};

TEST_F(UIManagerTest, FrontEndComesUpWithOneTopPanelThenOneMenu) {
    MakeManager();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"UIScripts"}));
    Frame();
    // A second frame shows that the start-up spawning happens once and not on every frame.
    Frame();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"UIScripts", "Top", "Menu"}));
}

TEST_F(UIManagerTest, EverySpawnAddsAnotherCopyAndDestroysNothing) {
    UIManager* m = MakeManager();
    Frame();
    m->InitMenu();
    m->InitWeaponStore();
    m->InitWeaponStore();
    m->InitMaps();
    m->InitAdventure();
    m->InitLoading();
    m->InitTopPanel();
    Frame();
    // One menu and one top panel come from start-up and one of each from the calls above; both
    // stores come from the two InitWeaponStore calls.
    EXPECT_EQ(Count("Menu"), 2);
    EXPECT_EQ(Count("Store"), 2);
    EXPECT_EQ(Count("Top"), 2);
    for (const char* once : {"Maps", "Adventure", "LoadingWin"}) EXPECT_EQ(Count(once), 1) << once;
}

TEST_F(UIManagerTest, AnUnsetTemplateSpawnsNothing) {
    UIManager* m = MakeManager();
    // Cleared after the component was added but before the first frame, which is when the spawning
    // happens. The menu must still come up.
    m->winTopPanel = nullptr;
    Frame();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"UIScripts", "Menu"}));
}

}  // namespace
