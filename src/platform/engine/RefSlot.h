#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

class EngineObject;

// Liveness record shared by an engine object and every handle to it. The object clears
// `object` when it is destroyed, so handles read null afterwards.
struct RefSlot {
    union {
        EngineObject* object;
        RefSlot* nextFree;  // while in the pool's free list
    };
    uint32_t holders;  // the object and its handles; the slot goes back to the pool at 0
};

// A counted hold on a RefSlot: 8 bytes, and slots are 16 bytes from a pool, since every
// object and component has one and every handle holds one (a character has dozens).
// The engine runs on one thread, so the count is a plain integer.
class SlotHandle {
public:
    SlotHandle() = default;
    SlotHandle(std::nullptr_t) {}
    // A new slot naming `object`.
    static SlotHandle Make(EngineObject* object);

    SlotHandle(const SlotHandle& other) : slot_(other.slot_) {
        if (slot_) ++slot_->holders;
    }
    SlotHandle(SlotHandle&& other) noexcept : slot_(std::exchange(other.slot_, nullptr)) {}
    SlotHandle& operator=(SlotHandle other) noexcept {
        std::swap(slot_, other.slot_);
        return *this;
    }
    ~SlotHandle() {
        if (slot_ && --slot_->holders == 0) Free(slot_);
    }

    RefSlot* get() const { return slot_; }
    RefSlot* operator->() const { return slot_; }
    explicit operator bool() const { return slot_ != nullptr; }

private:
    static void Free(RefSlot* slot);
    RefSlot* slot_ = nullptr;
};
