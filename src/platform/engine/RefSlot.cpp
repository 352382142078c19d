#include "platform/engine/RefSlot.h"

#include <memory>
#include <vector>

namespace {
// Slots are handed out from blocks and never given back to the heap: the pool is as large
// as the most objects and handles alive at once.
class SlotPool {
public:
    RefSlot* Take() {
        if (!free_) Grow();
        RefSlot* slot = free_;
        free_ = slot->nextFree;
        return slot;
    }
    void Give(RefSlot* slot) {
        slot->nextFree = free_;
        free_ = slot;
    }

private:
    static constexpr size_t kBlock = 512;
    void Grow() {
        blocks_.push_back(std::make_unique<RefSlot[]>(kBlock));
        RefSlot* block = blocks_.back().get();
        for (size_t i = 0; i < kBlock; ++i) Give(&block[i]);
    }
    std::vector<std::unique_ptr<RefSlot[]>> blocks_;
    RefSlot* free_ = nullptr;
};

// Never destroyed: handles in static objects may outlive any destruction order.
SlotPool& Pool() {
    static SlotPool* pool = new SlotPool;
    return *pool;
}
}  // namespace

SlotHandle SlotHandle::Make(EngineObject* object) {
    SlotHandle handle;
    handle.slot_ = Pool().Take();
    handle.slot_->object = object;
    handle.slot_->holders = 1;
    return handle;
}

void SlotHandle::Free(RefSlot* slot) { Pool().Give(slot); }
