#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

class ContentSource;

// The world: scenes, objects, the frame loop, clocks, routines and the services beside
// the scenes (collision world, navigation crowd, input, ad simulation). One engine is
// current at a time (tests make a fresh one per case); game code reaches it through
// the static helpers of GameObject, Time and friends.
//
// A frame (Step):
//   1. clocks advance (real step capped by the host; game step = real step x time scale)
//   2. OnStart of components created before this frame
//   3. systems step: the navigation crowd moves its agents (towards the destinations set
//      up to the previous frame), then the collision world takes up every collider
//      moved since its last sync, so this frame's queries see the agents where they are;
//      then the audio sources that have voices keep their books
//   4. OnUpdate of every started, enabled, active component whose type has one, in
//      creation order
//   5. timed routines, then delayed calls
//   6. OnLateUpdate (likewise)
//   7. end of frame: due destroys, then the asynchronous load's progress (and its switch
//      once allowed), then a requested scene load, then end-of-frame hooks
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool HasCurrent();

    Clock clock;
    RoutineScheduler routines;

    void Step(float realStep);

    // --- Services ---
    // This engine's T, made on first use; T derives from EngineService and has a default
    // constructor. Services go after the scenes when the engine is destroyed, newest
    // first. A lookup is an index into a slot list.
    template <class T>
    T& Service() {
        const size_t slot = EngineService::SlotOf<T>();
        if (slot < services_.size() && services_[slot]) return static_cast<T&>(*services_[slot]);
        return static_cast<T&>(AddService(slot, std::make_unique<T>()));
    }

    // --- Objects ---
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Creates a root in a given (possibly not live) scene; used by content building.
    GameObject* CreateObjectIn(Scene& scene, const std::string& name);
    GameObject* Spawn(const GameObject& original, Transform* parent, const Vec3* position,
                      const Quat* rotation);
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    void Reparent(GameObject& object, GameObject* parent, bool worldPositionStays);
    void SetActive(GameObject& object, bool active);
    Component* AddComponent(GameObject& object, std::unique_ptr<Component> component);
    void SetEnabled(Component& component, bool enabled);

    // --- Finding (live, not-destroying objects of every loaded scene and the kept ones) ---
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Visits every live object; return false from `fn` to stop.
    void ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const;

    // --- Scenes ---
    void SetContent(ContentSource* content) { content_ = content; }
    // Scenes built by code (tests, fixtures); checked before the content folder.
    void RegisterScene(const std::string& name, std::function<void(Scene& staging)> build);
    void RegisterTemplate(const std::string& name, std::function<void(GameObject& root)> build);
    // Requests a load at the end of this frame. Returns false (with a warning) for a
    // name that is not a plain scene name or names no scene.
    bool LoadScene(const std::string& name);
    void ReloadActiveScene();
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return active_->name; }
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return persistent_; }
    // A template by name (content or registered); null with a warning when unknown.
    GameObject* Template(const std::string& name);
    static bool IsPlainSceneName(std::string_view name);

    // --- Host hooks ---
    void AddEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    size_t ComponentCount() const { return updateList_.size(); }

private:
    friend class GameObject;
    static std::unique_ptr<GameObject> CloneTree(const GameObject& src,
                                                 std::unordered_map<RefSlot*, SlotHandle>& map);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void SetScene(GameObject& object, Scene* scene);
    void RefreshActive(GameObject& object, bool parentActive);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void MarkDestroying(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ReleaseComponent(Component& c);
    void RunStarts();
    void RunSystems();
    EngineService& AddService(size_t slot, std::unique_ptr<EngineService> service);
    void EndOfFrame();
    void ProcessDestroys();
    void ProcessSceneLoad();
    void AdvanceAsyncLoad();
    bool SceneExists(const std::string& name) const;
    std::unique_ptr<Scene> BuildStagedScene(const std::string& name, std::string& error);
    void SwitchToScene(const std::string& name);

    Scene persistent_{"DontDestroyOnLoad", Scene::Kind::Persistent};
    Scene templates_{"Templates", Scene::Kind::Templates};
    std::unique_ptr<Scene> active_;
    ContentSource* content_ = nullptr;
    std::unordered_map<std::string, std::function<void(Scene&)>> codeScenes_;
    std::unordered_map<std::string, std::function<void(GameObject&)>> codeTemplates_;
    std::unordered_map<std::string, Ref<GameObject>> templateCache_;

    // Created components that have OnUpdate, and those that have OnLateUpdate, in creation
    // order; null entries compacted at frame end.
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;
    struct PendingDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::optional<std::string> pendingScene_;
    std::shared_ptr<AsyncOperation> asyncLoad_;
    std::vector<std::function<void()>> endOfFrameHooks_;
    std::vector<std::unique_ptr<EngineService>> services_;  // indexed by EngineService::SlotOf
    std::vector<size_t> madeOrder_;                         // slots in the order they were made
    std::vector<EngineService*> steppedServices_;           // by stage, then as made
    bool quitRequested_ = false;
    bool updateListHasHoles_ = false;
    Engine* previous_ = nullptr;
};

// Finds the first live component of type T in the loaded scenes (active objects only
// unless includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Get().ForEachObject(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}
