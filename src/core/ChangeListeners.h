#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

// A change event's listeners. Each listener belongs to a receiver component and is
// named by its handler, so the receiver removes exactly what it added (usually in its
// OnDestroy). Listeners whose receiver has been destroyed are skipped and dropped.
//
// Notify calls the list as it was when the notification began: a listener added
// meanwhile waits for the next one, and one removed meanwhile is still called this time.
// The list is copy-on-write, so notifying allocates nothing.
template <class... Args>
class ChangeListeners {
public:
    using Handler = std::function<void(Args...)>;

    ChangeListeners() = default;
    // A copied component starts with no listeners of its own.
    ChangeListeners(const ChangeListeners&) {}
    ChangeListeners& operator=(const ChangeListeners&) { return *this; }

    void Add(Component* receiver, std::string handlerName, Handler fn) {
        auto next = Copy();
        next->push_back(Entry{Ref<Component>(receiver), receiver ? receiver->InstanceId() : 0,
                              std::move(handlerName), std::move(fn)});
        entries_ = std::move(next);
    }

    // Removes the most recently added listener of `receiver` named `handlerName`.
    void Remove(const Component* receiver, std::string_view handlerName) {
        const uint64_t id = receiver ? receiver->InstanceId() : 0;
        if (!entries_) return;
        for (size_t i = entries_->size(); i-- > 0;) {
            const Entry& e = (*entries_)[i];
            if (e.receiverId == id && e.handlerName == handlerName) {
                auto next = Copy();
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                entries_ = std::move(next);
                return;
            }
        }
    }

    void Notify(Args... args) {
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        if (!snapshot) return;
        bool sawDead = false;
        for (const Entry& e : *snapshot) {
            if (e.receiverId != 0 && !e.receiver) {
                sawDead = true;
                continue;
            }
            e.fn(args...);
        }
        if (sawDead) DropDead();
    }

    size_t Count() const { return entries_ ? entries_->size() : 0; }

private:
    struct Entry {
        Ref<Component> receiver;
        uint64_t receiverId;  // 0: a listener with no receiver, never dropped
        std::string handlerName;
        Handler fn;
    };

    std::shared_ptr<std::vector<Entry>> Copy() const {
        return entries_ ? std::make_shared<std::vector<Entry>>(*entries_)
                        : std::make_shared<std::vector<Entry>>();
    }

    void DropDead() {
        auto next = Copy();
        std::erase_if(*next, [](const Entry& e) { return e.receiverId != 0 && !e.receiver; });
        entries_ = std::move(next);
    }

    std::shared_ptr<const std::vector<Entry>> entries_;
};
