/*
 * Creation wires the two buttons and then sets up the ads. After that the window waits for a
 * click: NoClick hides the banner and destroys the window's object, while YesClick quits without
 * touching the ads.
 */
#include "frontend/ExitController.h"

#include "ads/AdMobManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/services/Services.h"

SNIPER_COMPONENT(ExitController)

void ExitController::Fields(FieldVisitor& v) {
    v.Field("btnYes", btnYes);
    v.Field("btnNo", btnNo);
}

void ExitController::OnCreate() {
    // Either button may be left unset; that click is then not wired here, though the handler table
    // still offers the method by name.
    if (btnYes) btnYes->AddListener(this, [this] { YesClick(); });
    if (btnNo) btnNo->AddListener(this, [this] { NoClick(); });
    AdMobManager* ads = AdMobManager::Instance();
    ads->ChangeBannerPosition(AdPosition::TopLeft);
    ads->ShowAdMobRectangle();
    ads->ShowInterstitial();
}

const HandlerTable& ExitController::Handlers() {
    static const HandlerTable table{
        {"YesClick", &ExitController::YesClick},
        {"NoClick", &ExitController::NoClick},
    };
    return table;
}

void ExitController::YesClick() { Services::Quit(); }

void ExitController::NoClick() {
    AdMobManager::Instance()->HideAdMobBanner();
    GameObject::Destroy(gameObject());
}
