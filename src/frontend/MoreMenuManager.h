#pragma once
#include "core/Singleton.h"

// The "more" window: rate the game, the developer's other games, the privacy policy.
// Its share button does nothing.
class MoreMenuManager : public Singleton<MoreMenuManager> {
public:
    static const HandlerTable& Handlers();

    void RateUs();
    void MoreGames();
    void Share() {}
    void PrivacyPolicy();
    void Dispose();
};
