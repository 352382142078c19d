#pragma once
#include <cstdint>
#include <optional>

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/Singleton.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

// The bar above every front-end window: both balances (kept in step with the counters),
// the settings and more-menu buttons, and the back button, which runs the back step the
// current window registered with the ScreenManager. On the main menu that step is the
// panel's own: the exit confirmation. The "Back" input button (the device's back key)
// acts as the back button.
class TopPanelController : public Singleton<TopPanelController> {
public:
    Ref<Text> txtCoins, txtDiamonds;
    Ref<GameObject> winMoreMenu, winSettings, winExit;  // templates
    Ref<ScreenManager> screenManager;                   // found when created
    Ref<CoinManager> CoinMngr;                          // found when created
    Ref<DiamondManager> DiamondMngr;                    // found when created

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    static const HandlerTable& Handlers();

    void CoinChanged(int32_t coin);
    void DiamondChanged(int32_t diamond);
    void OnSettingsClick();
    void OnMoreMenuClick();
    // Runs the current screen's back step (nothing on a screen without one).
    void OnBackButtonClick();
    void Dispose();

protected:
    void OnSingletonCreate() override;

private:
    // Rewrites `label` only when `value` differs from what it shows.
    static void Show(const Ref<Text>& label, std::optional<int32_t>& shown, int32_t value);

    ListenerId coinListener_ = 0;
    ListenerId diamondListener_ = 0;
    std::optional<int32_t> shownCoins_, shownDiamonds_;
};
