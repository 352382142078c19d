#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

// Base of the game's one-per-type managers (T is the derived component).
//
// Creation: the base owns OnCreate (final) and runs its step first, then calls the
// derived type's OnSingletonCreate(). A newcomer meeting a live registered instance is
// destroyed at the end of the frame, but its OnSingletonCreate still runs (a manager
// that re-reads saved state whenever its scene loads relies on that).
//
// Authored fields: "dontDestroy". A derived type with fields of its own calls
// Singleton<T>::Fields(v) from its Fields override.
//
// Instance() never returns null: the registered instance, else a component of T found
// in the loaded scenes (also one whose scene is loading and whose creation step has not
// run yet: that step then sees itself registered and keeps itself), else a new object
// named after the type. It searches only when nothing live is registered.
template <class T>
class Singleton : public Component {
public:
    bool dontDestroy = false;  // the registered instance survives scene loads

    static T* Instance() {
        if (T* live = Registered()) return live;
        if (T* found = FindCandidate()) {
            m_instance = found;
            return found;
        }
        // AddComponent runs the creation step at once, which registers the new component.
        GameObject* go = GameObject::Create(TypeName());
        T* created = go->AddComponent<T>();
        m_instance = created;
        return created;
    }

    // The registered instance, or null: for a caller that must not make one.
    static T* Live() { return Registered(); }

    void Fields(FieldVisitor& v) override { v.Field("dontDestroy", dontDestroy); }

    void OnCreate() final {
        T* self = static_cast<T*>(this);
        T* live = Registered();
        if (live && live != self) {
            GameObject::Destroy(gameObject());
        } else {
            m_instance = self;
            if (dontDestroy) GameObject::DontDestroyOnLoad(gameObject());
        }
        OnSingletonCreate();
    }

protected:
    // The derived type's own creation logic; runs after the base's step, also for a
    // newcomer that is about to be destroyed.
    virtual void OnSingletonCreate() {}

private:
    static T* Registered() {
        T* t = m_instance.Get();
        return t && !t->gameObject()->IsDestroying() ? t : nullptr;
    }

    // A component of T on an object that is active, or about to become active because
    // its scene is still being brought to life (every ancestor active and the scene live).
    static T* FindCandidate() {
        T* found = nullptr;
        Engine::Get().ForEachObject(
            [&](GameObject& go) {
                T* t = go.GetComponent<T>();
                if (t && WillBeActive(go)) found = t;
                return found == nullptr;
            },
            true);
        return found;
    }

    static bool WillBeActive(const GameObject& go) {
        if (go.activeInHierarchy()) return true;
        for (const Transform* t = &go.transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) return false;
        return go.scene() && go.scene()->Live();
    }

    // The registered component name, which is the type's name.
    static std::string TypeName() {
        if (const ComponentRegistry::Entry* e = ComponentRegistry::ByType(typeid(T))) return e->name;
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
    }

    static inline Ref<T> m_instance;
};
