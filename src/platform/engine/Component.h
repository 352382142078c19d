#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Routine.h"

class GameObject;
class HandlerTable;
class Transform;

// Base of every behaviour attached to a scene object.
//
// Lifecycle, in this order, each at most once except enable/disable:
//   OnCreate     when the component is created in an active object (or when its object
//                first becomes active); for loaded scenes and spawned templates, after
//                every object of the file or copy exists and its fields are set
//   OnEnable     each time it becomes enabled and active in the hierarchy
//   OnStart      at the start of the first frame after it was created, once enabled
//   OnUpdate     every frame while enabled and active, in creation order
//   OnLateUpdate every frame after all updates and routines
//   OnDisable    each time it stops being enabled and active (also before destroy)
//   OnDestroy    at the end of the frame in which it or its object was destroyed
class Component : public EngineObject {
public:
    Component() = default;
    Component(const Component& other)
        : EngineObject(other), enabled_(other.enabled_), frameCalls_(other.frameCalls_) {}
    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Authored fields, for content loading and template copies.
    virtual void Fields(FieldVisitor&) {}
    // What the loaded fields cannot show one by one (a name another type must answer);
    // called once every component of the loaded tree has its fields.
    virtual void Check(const FieldProblem&) const {}
    // Calls a handler that authored content names (a button's click bindings), with its
    // authored argument, through the type's HandlerTable. Returns false when `handler` is
    // not one of this component's handlers.
    bool CallHandler(std::string_view handler, const std::string& argument);
    // Registered type name (see ComponentRegistry); empty for unregistered types.
    const char* TypeName() const;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed routines, owned by this component.
    RoutineId StartRoutine(const std::string& name, Routine routine);
    RoutineId StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    // Delayed calls by handler name, on game time unless realTime.
    void Invoke(const std::string& name, float seconds, std::function<void()> fn, bool realTime = false);
    void CancelInvoke(const std::string& name);
    void CancelAllInvokes();
    bool IsInvoking(const std::string& name) const;

    // Which of OnUpdate and OnLateUpdate a type overrides. The engine calls a component
    // only for those: most components (colliders, renderers, damage) have neither, and a
    // thousand characters have a dozen components each.
    static constexpr uint8_t kCallsUpdate = 1, kCallsLateUpdate = 2;
    template <class T>
    static constexpr uint8_t FrameCallsOf() {
        using Plain = void (Component::*)();
        return (std::is_same_v<decltype(&T::OnUpdate), Plain> ? 0 : kCallsUpdate) |
               (std::is_same_v<decltype(&T::OnLateUpdate), Plain> ? 0 : kCallsLateUpdate);
    }
    // Set where the type is known (AddComponent<T>, the component registry); a component
    // made otherwise gets both calls.
    void SetFrameCalls(uint8_t calls) { frameCalls_ = calls; }

private:
    friend class GameObject;
    friend class Engine;
    friend Component* FirstComponentOn(GameObject*, bool (*)(const Component*));
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledState_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool destroying_ = false;
    bool startQueued_ = false;
    uint8_t frameCalls_ = kCallsUpdate | kCallsLateUpdate;
};

// The first live component on `object` that `accepts` takes, or null.
Component* FirstComponentOn(GameObject* object, bool (*accepts)(const Component*));

// A checked handle field to a component type, for field visitors.
template <class T>
class ComponentRefOf final : public ComponentRefAccess {
public:
    explicit ComponentRefOf(Ref<T>& ref) : ref_(ref) {}
    const char* TypeName() const override { return typeid(T).name(); }
    bool Accepts(const Component* component) const override { return dynamic_cast<const T*>(component); }
    bool BindOn(GameObject* object) override {
        Component* c =
            FirstComponentOn(object, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        ref_ = Ref<T>(dynamic_cast<T*>(c));
        return c != nullptr;
    }
    SlotHandle GetSlot() const override { return ref_.Slot(); }
    void SetSlot(SlotHandle slot) override { ref_.SetSlot(std::move(slot)); }

private:
    Ref<T>& ref_;
};
