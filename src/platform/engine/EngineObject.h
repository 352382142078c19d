/*
 * Gives each object a unique id and a slot pointing back at it, which refs share; destruction
 * nulls that pointer, so remaining handles can tell.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Ref.h"

// Common base of scene objects and components: identity and the liveness slot that
// checked handles share.
class EngineObject {
public:
    EngineObject() : slot_(SlotHandle::Make(this)), id_(NextId()) {}
    // A copy takes its own slot and id, so handles to the source never reach it.
    EngineObject(const EngineObject&) : EngineObject() {}
    EngineObject& operator=(const EngineObject&) { return *this; }
    virtual ~EngineObject() { slot_->object = nullptr; }

    uint64_t InstanceId() const { return id_; }
    const SlotHandle& Slot() const { return slot_; }

private:
    static uint64_t NextId() {
        static uint64_t next = 1;
        return next++;
    }
    SlotHandle slot_;
    uint64_t id_;
};

template <class T>
Ref<T>::Ref(T* target) : slot_(target ? static_cast<const EngineObject*>(target)->Slot() : nullptr) {}

template <class T>
T* Ref<T>::Cast(EngineObject* o) {
    // Unchecked downcast: o must be a T.
    return static_cast<T*>(o);
}
