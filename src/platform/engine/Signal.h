#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

// Id of a listener in a Signal; 0 is never a valid id.
using ListenerId = uint32_t;

// The listeners of one event: a button's clicks, a counter's change, a character's death.
//
// A listener added with an owner component is skipped, and dropped, once that component
// is destroyed, so a window that dies is never called through a longer-lived sender.
// A listener is removed by the id Add returned, so a receiver removes exactly what it added.
//
// Notify calls the list as it was when the notification began: a listener added
// meanwhile waits for the next one, and one removed meanwhile is still called this time.
// The list is copy-on-write, so notifying allocates nothing.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    // Listeners are run-time connections, not authored data: a copy (a spawned template)
    // starts with none, so it never calls into the original's listeners.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    ListenerId Add(Handler fn) { return Insert(nullptr, std::move(fn)); }
    // `owner` may be null: the listener then stays until removed.
    ListenerId Add(Component* owner, Handler fn) { return Insert(owner, std::move(fn)); }

    // Returns false for an unknown or already removed id.
    bool Remove(ListenerId id) {
        return EraseLast([id](const Entry& e) { return e.id == id; });
    }
    void RemoveAll() { entries_.reset(); }

    // Listeners that would be called now.
    size_t Count() const {
        size_t n = 0;
        if (entries_)
            for (const Entry& e : *entries_) n += e.Alive() ? 1 : 0;
        return n;
    }

    void Notify(Args... args) {
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        if (!snapshot) return;
        bool sawDead = false;
        for (const Entry& e : *snapshot) {
            if (!e.Alive()) {
                sawDead = true;
                continue;
            }
            e.fn(args...);
        }
        if (sawDead) DropDead();
    }

private:
    struct Entry {
        ListenerId id = 0;
        uint64_t ownerId = 0;  // 0: no owner, never dropped
        Ref<Component> owner;
        Handler fn;
        bool Alive() const { return ownerId == 0 || owner; }
    };
    using List = std::vector<Entry>;

    std::shared_ptr<List> Copy() const {
        return entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
    }

    ListenerId Insert(Component* owner, Handler fn) {
        auto next = Copy();
        std::erase_if(*next, [](const Entry& e) { return !e.Alive(); });  // a list never notified stays short
        const ListenerId id = nextId_++;
        next->push_back(Entry{id, owner ? owner->InstanceId() : 0, Ref<Component>(owner), std::move(fn)});
        entries_ = std::move(next);
        return id;
    }

    template <class Match>
    bool EraseLast(Match&& match) {
        if (!entries_) return false;
        for (size_t i = entries_->size(); i-- > 0;) {
            if (!match((*entries_)[i])) continue;
            auto next = Copy();
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            entries_ = std::move(next);
            return true;
        }
        return false;
    }

    void DropDead() {
        auto next = Copy();
        std::erase_if(*next, [](const Entry& e) { return !e.Alive(); });
        entries_ = std::move(next);
    }

    std::shared_ptr<const List> entries_;
    ListenerId nextId_ = 1;
};
