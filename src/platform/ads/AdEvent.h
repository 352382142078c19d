#pragma once
#include <functional>
#include <utility>
#include <vector>

// A notification of the simulated ad SDKs: subscribers are called in the order they
// subscribed. A raise works on a snapshot, so a handler may safely subscribe more.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Raise(Args... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};
