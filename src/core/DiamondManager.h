#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

// The gold balance (shown to the player as diamonds): read from the saved "TotalGold" when created, written
// through on every change, and announced to listeners (even when unchanged). No range check.
class DiamondManager : public Component {
public:
    using DiamondDelegate = std::function<void(int32_t diamond)>;

    void OnCreate() override;

    int32_t Diamond() const { return _diamond; }
    void SetDiamond(int32_t v);
    // Tells every listener the current balance without changing it.
    void OnDiamondChanged();

    // `handlerName` names the receiver's handler; removal needs the same receiver and name.
    void AddDiamondChanged(Component* receiver, std::string handlerName, DiamondDelegate fn);
    void RemoveDiamondChanged(const Component* receiver, std::string_view handlerName);

private:
    int32_t _diamond = 0;
    Signal<int32_t> DiamondChanged;
};
