#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

// Id of a listener in a ListenerList; 0 is never a valid id.
using ListenerId = uint32_t;

// Listeners of a widget event (button clicks, slider changes).
//
// Notify calls a snapshot of the list taken when it starts: a listener added during a
// notification runs from the next one; one removed during it still runs this once.
// A listener added with an owner component is skipped, and dropped, once that component
// is destroyed, so a window that dies never gets called through a longer-lived widget.
template <class... Args>
class ListenerList {
public:
    ListenerList() = default;
    // Listeners are run-time connections, not authored data: a copy (a spawned template)
    // starts with none, so it never calls into the original's listeners.
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) { return *this; }

    ListenerId Add(std::function<void(Args...)> fn) { return Insert(nullptr, std::move(fn)); }
    ListenerId Add(Component* owner, std::function<void(Args...)> fn) { return Insert(owner, std::move(fn)); }

    // Returns false for an unknown or already removed id.
    bool Remove(ListenerId id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id != id) continue;
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }
    void RemoveAll() { entries_.clear(); }

    // Listeners that would be called now.
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.Alive() ? 1 : 0;
        return n;
    }

    void Notify(Args... args) {
        DropDead();
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (e.Alive()) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id = 0;
        bool owned = false;
        Ref<Component> owner;
        std::function<void(Args...)> fn;
        bool Alive() const { return !owned || owner; }
    };

    ListenerId Insert(Component* owner, std::function<void(Args...)> fn) {
        DropDead();
        const ListenerId id = nextId_++;
        entries_.push_back(Entry{id, owner != nullptr, Ref<Component>(owner), std::move(fn)});
        return id;
    }
    void DropDead() {
        std::erase_if(entries_, [](const Entry& e) { return !e.Alive(); });
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};
