/*
 * Pays both amounts once, with the saved flag checked first and written last.
 */
#include "frontend/WelcomeGift.h"

#include "core/CoinManager.h"
#include "core/DiamondManager.h"
#include "core/StoreWallet.h"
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
    if (store.GetInt(kGivenKey) != 0) return;
    // With no live counter the null pointer still has its type, which selects the saved total to
    // credit.
    StoreWallet::Earn(FindObjectOfType<CoinManager>(), coins);
    StoreWallet::Earn(FindObjectOfType<DiamondManager>(), diamonds);
    store.SetInt(kGivenKey, 1);
}
