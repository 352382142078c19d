#pragma once
#include <cstdint>

#include "platform/engine/Component.h"

// A new player's starting balance, so the stores are usable before the first mission:
// paid once per install (saved as "WelcomeGiftGiven" = 1) through the live counters, so
// the top panel shows it and the totals are saved, or into the preferences when no
// counter is live.
class WelcomeGift : public Component {
public:
    static constexpr const char* kGivenKey = "WelcomeGiftGiven";

    int32_t coins = 0;
    int32_t diamonds = 0;

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
};
