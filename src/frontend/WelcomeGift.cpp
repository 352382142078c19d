#include "frontend/WelcomeGift.h"

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

SNIPER_COMPONENT(WelcomeGift)

void WelcomeGift::Fields(FieldVisitor& v) {
    v.Field("coins", coins);
    v.Field("diamonds", diamonds);
}

void WelcomeGift::OnStart() {
    PreferenceStore& store = Preferences::Store();
    if (store.GetInt(givenKey) != 0) return;
    if (CoinManager* counter = FindObjectOfType<CoinManager>())
        counter->SetCoin(counter->Coin() + coins);
    else
        GlobalValue::SetTotalCash(GlobalValue::TotalCash() + coins);
    if (DiamondManager* counter = FindObjectOfType<DiamondManager>())
        counter->SetDiamond(counter->Diamond() + diamonds);
    else
        GlobalValue::SetTotalGold(GlobalValue::TotalGold() + diamonds);
    store.SetInt(givenKey, 1);
}
