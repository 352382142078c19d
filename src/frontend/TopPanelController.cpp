#include "frontend/TopPanelController.h"

#include "campaign/AdventureManager.h"
#include "campaign/MapManager.h"
#include "frontend/UIManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "weapons/CharacterSelectionHandler.h"
#include "weapons/WeaponStore.h"
#include "weapons/mu_Loadout.h"

SNIPER_COMPONENT(TopPanelController)

namespace {
constexpr const char* kCoinHandler = "CoinChanged";
constexpr const char* kDiamondHandler = "DiamondChanged";
constexpr const char* kBackButton = "Back";
}  // namespace

void TopPanelController::Fields(FieldVisitor& v) {
    Singleton<TopPanelController>::Fields(v);
    v.Field("txtCoins", txtCoins);
    v.Field("txtDiamonds", txtDiamonds);
    v.Field("winMoreMenu", winMoreMenu);
    v.Field("winSettings", winSettings);
    v.Field("winExit", winExit);
}

void TopPanelController::OnSingletonCreate() {
    screenManager = ScreenManager::Instance();
    CoinMngr = FindObjectOfType<CoinManager>();
    DiamondMngr = FindObjectOfType<DiamondManager>();
}

void TopPanelController::OnStart() {
    if (DiamondMngr) {
        ShowDiamonds(DiamondMngr->Diamond());
        DiamondMngr->AddDiamondChanged(this, kDiamondHandler, [this](int32_t d) { DiamondChanged(d); });
    }
    if (CoinMngr) {
        ShowCoins(CoinMngr->Coin());
        CoinMngr->AddCoinChanged(this, kCoinHandler, [this](int32_t c) { CoinChanged(c); });
    }
}

void TopPanelController::OnUpdate() {
    // The device's back key does what the panel's back button does.
    if (Input::GetButtonDown(kBackButton)) OnBackButtonClick();
    if (CoinMngr) ShowCoins(CoinMngr->Coin());
    if (DiamondMngr) ShowDiamonds(DiamondMngr->Diamond());
}

void TopPanelController::OnDestroy() {
    if (CoinMngr) CoinMngr->RemoveCoinChanged(this, kCoinHandler);
    if (DiamondMngr) DiamondMngr->RemoveDiamondChanged(this, kDiamondHandler);
}

const HandlerTable& TopPanelController::Handlers() {
    static const HandlerTable table({CommonHandlers::Dispose<TopPanelController>()},
                                    {
                                        {"OnSettingsClick", &TopPanelController::OnSettingsClick},
                                        {"OnMoreMenuClick", &TopPanelController::OnMoreMenuClick},
                                        {"OnBackButtonClick", &TopPanelController::OnBackButtonClick},
                                    });
    return table;
}

void TopPanelController::CoinChanged(int32_t coin) { ShowCoins(coin); }
void TopPanelController::DiamondChanged(int32_t diamond) { ShowDiamonds(diamond); }

void TopPanelController::ShowCoins(int32_t coin) {
    if (!txtCoins || (coinsShown_ && coin == shownCoins_)) return;
    txtCoins->text = std::to_string(coin);
    shownCoins_ = coin;
    coinsShown_ = true;
}

void TopPanelController::ShowDiamonds(int32_t diamond) {
    if (!txtDiamonds || (diamondsShown_ && diamond == shownDiamonds_)) return;
    txtDiamonds->text = std::to_string(diamond);
    shownDiamonds_ = diamond;
    diamondsShown_ = true;
}

void TopPanelController::OnSettingsClick() {
    if (winSettings) GameObject::Spawn(*winSettings);
}

void TopPanelController::OnMoreMenuClick() {
    if (winMoreMenu) GameObject::Spawn(*winMoreMenu);
}

void TopPanelController::OnBackButtonClick() {
    if (!screenManager) screenManager = ScreenManager::Instance();
    switch (screenManager->screens) {
        case Screens::Menu:
            if (winExit) GameObject::Spawn(*winExit);
            break;
        case Screens::Adventure:
            AdventureManager::Instance()->Dispose();
            UIManager::Instance()->InitMenu();
            break;
        case Screens::WeaponCategory:
            BackFromStores();
            break;
        case Screens::MapSelection:
            UIManager::Instance()->InitWeaponStore();
            MapManager::Instance()->Dispose();
            break;
        case Screens::WeaponSelection:
            BackFromWeaponList();
            break;
        case Screens::Splash:
        case Screens::Settings:
        case Screens::Store:
        case Screens::MissionGroups:
        default:
            break;
    }
}

// Both the character selection and the weapon store set WeaponCategory, so the window
// to close is whichever of them is open; the live check keeps a lookup from creating one.
// It is closed before the menu is spawned, so a menu of the same singleton type (a
// scene that opens on the character selection) registers as the new instance.
void TopPanelController::BackFromStores() {
    if (FindObjectOfType<CharacterSelectionHandler>()) CharacterSelectionHandler::Instance()->Dispose();
    if (FindObjectOfType<mu_Loadout>()) mu_Loadout::Instance()->Dispose();
    UIManager::Instance()->InitMenu();
}

// Back while customizing closes the panel and stays on the weapon list, so no panel is
// left open over the categories with a live BUY for a weapon no longer shown; the next
// Back goes on to the categories.
void TopPanelController::BackFromWeaponList() {
    WeaponStore* store = WeaponStore::Instance.Get();
    if (store && store->CloseCustomization()) return;
    mu_Loadout::Instance()->CanvasHandler(true);
    mu_Loadout::Instance()->SetScreen(Screens::WeaponCategory);
}

void TopPanelController::Dispose() { GameObject::Destroy(gameObject()); }
