/*
 * Splits changes to an object by whether it has joined a scene. While scene_ is null the object is
 * still being built, so its active flag and component list are written directly; after that the
 * same calls go through the current Engine. The static functions hold no logic of their own and
 * forward to that engine.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

GameObject::~GameObject() {
    // Children go first so that their handles clear before the parent's.
    transform_.children_.clear();
    // Component destructors run here, while the name, transform and flags of this object still
    // exist.
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (!scene_) {
        activeSelf_ = active;  // not in any scene yet (being built)
        return;
    }
    Engine::Get().SetActive(*this, active);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!scene_) {
        component->owner_ = this;
        components_.push_back(std::move(component));
        // The parameter was moved from on the line above, so the pointer has to come from the
        // stored element.
        return components_.back().get();
    }
    return Engine::Get().AddComponent(*this, std::move(component));
}

// Precondition: the object is in a scene, because scene_ is dereferenced unchecked.
std::vector<std::unique_ptr<GameObject>>& GameObject::SceneRoots() const { return scene_->roots; }

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Get().CreateObject(name, parent);
}

GameObject* GameObject::Spawn(const GameObject& original, Transform* parent) {
    return Engine::Get().Spawn(original, parent, nullptr, nullptr);
}

GameObject* GameObject::Spawn(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    // The pointers refer to this call's own parameters and are valid only until it returns; the
    // overload above passes null for both to say that no placement was given.
    return Engine::Get().Spawn(original, parent, &position, &rotation);
}

void GameObject::Destroy(GameObject* object, float delay) { Engine::Get().Destroy(object, delay); }

void GameObject::Destroy(Component* component) { Engine::Get().Destroy(component); }

void GameObject::DontDestroyOnLoad(GameObject* object) { Engine::Get().DontDestroyOnLoad(object); }

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().Find(nameOrPath); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Get().FindWithTag(tag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Get().FindAllWithTag(tag);
}
