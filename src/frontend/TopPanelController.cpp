/*
 * Shows the two balances and turns button clicks into spawned windows or a back step. Creation
 * looks up the managers and registers the main menu's back step; the start then fills the labels
 * and subscribes to the counters, and destruction unsubscribes. Counter events and the per-frame
 * poll both end in Show, which skips a value already on the label.
 */
#include "frontend/TopPanelController.h"

#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

SNIPER_COMPONENT(TopPanelController)

namespace {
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

// Also runs for a duplicate panel; that one is already marked for destruction, so
// ScreenManager::Back() skips the step it registers here.
void TopPanelController::OnSingletonCreate() {
    // Instance() makes a screen manager when there is none, but a counter that is not found stays
    // null, so later uses test for it.
    screenManager = ScreenManager::Instance();
    CoinMngr = FindObjectOfType<CoinManager>();
    DiamondMngr = FindObjectOfType<DiamondManager>();
    // Back on the main menu asks before quitting, each press with a confirmation of its own.
    screenManager->SetBackStep(Screens::Menu, this, [this] {
        if (winExit) GameObject::Spawn(*winExit);
    });
}

void TopPanelController::OnStart() {
    if (DiamondMngr) {
        DiamondChanged(DiamondMngr->Diamond());
        diamondListener_ = DiamondMngr->DiamondChanged().Add(this, [this](int32_t d) { DiamondChanged(d); });
    }
    if (CoinMngr) {
        CoinChanged(CoinMngr->Coin());
        coinListener_ = CoinMngr->CoinChanged().Add(this, [this](int32_t c) { CoinChanged(c); });
    }
}

void TopPanelController::OnUpdate() {
    // The device's back key does what the panel's back button does.
    if (Input::GetButtonDown(kBackButton)) OnBackButtonClick();
    // Polling also picks up a balance that changed without an event reaching the panel.
    if (CoinMngr) CoinChanged(CoinMngr->Coin());
    if (DiamondMngr) DiamondChanged(DiamondMngr->Diamond());
}

void TopPanelController::OnDestroy() {
    // The listeners capture `this`, so they must not stay on a counter that outlives the panel.
    if (CoinMngr) CoinMngr->CoinChanged().Remove(coinListener_);
    if (DiamondMngr) DiamondMngr->DiamondChanged().Remove(diamondListener_);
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

void TopPanelController::CoinChanged(int32_t coin) { Show(txtCoins, shownCoins_, coin); }
void TopPanelController::DiamondChanged(int32_t diamond) { Show(txtDiamonds, shownDiamonds_, diamond); }

void TopPanelController::Show(const Ref<Text>& label, std::optional<int32_t>& shown, int32_t value) {
    // An empty `shown` equals no number, so a first balance of 0 is still written; a second 0
    // returns here, and a 5 rewrites the label.
    if (!label || shown == value) return;
    label->text = std::to_string(value);
    shown = value;
}

void TopPanelController::OnSettingsClick() {
    if (winSettings) GameObject::Spawn(*winSettings);
}

void TopPanelController::OnMoreMenuClick() {
    if (winMoreMenu) GameObject::Spawn(*winMoreMenu);
}

void TopPanelController::OnBackButtonClick() {
    if (!screenManager) screenManager = ScreenManager::Instance();
    screenManager->Back();
}

void TopPanelController::Dispose() { GameObject::Destroy(gameObject()); }
