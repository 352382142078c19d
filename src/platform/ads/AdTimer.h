#pragma once
#include <functional>
#include <memory>

// Delayed work of the simulated SDKs (load latency, display time), run on the current
// engine's clock like any delayed call. Work whose owner has gone (its token expired)
// is dropped, so an ad destroyed mid-load never calls back.
class AdTimer {
public:
    using Token = std::shared_ptr<const bool>;
    static Token MakeToken() { return std::make_shared<const bool>(true); }

    static void After(float seconds, bool realTime, const Token& owner, std::function<void()> work);
};
