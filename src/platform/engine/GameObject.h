#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/Transform.h"

class Scene;

// A node of a scene tree: name, tag, layer, active flag, transform and components.
// Objects are created, spawned and destroyed through the static functions below; the
// engine owns them. Hold other objects through Ref<GameObject>, never raw pointers
// across frames.
class GameObject : public EngineObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy was called on this object or an ancestor (it still exists
    // until the end of the frame).
    bool IsDestroying() const { return destroying_; }
    // Counts changes of this object's world placement (so systems can skip unmoved ones).
    uint64_t transformVersion() const { return transformVersion_; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetFrameCalls(Component::FrameCallsOf<T>());
        return static_cast<T*>(AddComponent(std::move(component)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // --- World access (current engine) ---
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Copies a template or live object (and its subtree). Placement is world space.
    static GameObject* Spawn(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Spawn(const GameObject& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    // Deferred to the end of the frame, or after `delay` seconds of game time.
    static void Destroy(GameObject* object, float delay = 0);
    static void Destroy(Component* component);
    // Keeps a root object (its whole tree) across scene loads; a child is made a root first.
    static void DontDestroyOnLoad(GameObject* object);
    // Active objects only. A path with '/' finds a root by its first name, then descends.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    std::vector<std::unique_ptr<GameObject>>& SceneRoots() const;
    void NotifyMoved() { ++transformVersion_; }

    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    uint64_t transformVersion_ = 0;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < transform_.childCount(); ++i)
        if (T* t = transform_.GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (size_t i = 0; i < transform_.childCount(); ++i)
        transform_.GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}
