#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/engine/RefSlot.h"

// A checked handle to a scene object or component. Reads as null once the target is
// destroyed; it never dangles. T is GameObject or a Component type.
template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in EngineObject.h
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : slot_(other.Slot()) {}

    T* Get() const { return slot_ && slot_->object ? static_cast<T*>(Cast(slot_->object)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    const SlotHandle& Slot() const { return slot_; }
    void SetSlot(SlotHandle slot) { slot_ = std::move(slot); }

private:
    static T* Cast(EngineObject* o);  // defined in EngineObject.h
    SlotHandle slot_;
};
