/*
 * Runs the world one frame at a time and owns its objects: the active scene, the kept objects, the
 * templates and the services. Step drives the order of a frame (starts, services, updates,
 * routines, late updates), and destroys and scene switches wait for EndOfFrame, so object pointers
 * held by the loops stay valid while game code runs. Activity changes meet in RefreshActive, which
 * walks a subtree and hands components to ActivateComponent or DeactivateComponent, where
 * creation, enabling and start queueing happen. Spawning and scene loading both build objects
 * while they are inert and bring them to life once the whole tree is in place.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ContentSource.h"
#include "platform/engine/Log.h"

namespace {
// Returns a reference to a function-local static, so the constructor and destructor can assign it
// and it is ready even when first used during static initialisation.
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

// Points a copy's references at the copy's own objects where they named objects inside
// the original tree; references to anything outside stay as they were.
class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const std::unordered_map<RefSlot*, SlotHandle>& map) : map_(map) {}
    // Plain values need no work here: the component's copy constructor has already copied them,
    // and only references can still name the original tree.
    void Value(const char*, bool&) override {}
    void Value(const char*, int32_t&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Vec2&) override {}
    void Value(const char*, Vec3&) override {}
    void Value(const char*, Quat&) override {}
    void Value(const char*, Color&) override {}
    void Value(const char*, std::shared_ptr<Picture>&) override {}
    void Value(const char*, std::shared_ptr<SkinnedModel>&) override {}
    void Value(const char*, std::shared_ptr<AudioClip>&) override {}
    void Value(const char*, SceneName&) override {}
    void EnumValue(const char*, int32_t&, EnumNameList) override {}
    void ObjectRef(const char*, Ref<GameObject>& v) override {
        if (auto it = map_.find(v.Slot().get()); it != map_.end()) v.SetSlot(it->second);
    }
    void ComponentRef(const char*, ComponentRefAccess& v) override {
        if (auto it = map_.find(v.GetSlot().get()); it != map_.end()) v.SetSlot(it->second);
    }
    void AssetRef(const char*, AssetAccess&) override {}
    // Records and arrays are walked with this same visitor, so a reference nested at any depth
    // inside them is remapped too.
    void Record(const char*, RecordAccess& v) override { v.VisitFields(*this); }
    void Array(const char*, ArrayAccess& v) override {
        for (size_t i = 0; i < v.Size(); ++i) v.VisitElement(*this, i);
    }

private:
    const std::unordered_map<RefSlot*, SlotHandle>& map_;
};

}  // namespace

// Copies an object and its subtree without running lifecycle callbacks, and notes in `map` which
// copy replaces each original object and component. References inside the copies still name the
// originals when this returns; Spawn remaps them afterwards, because a parent's component may name
// a child that has not been copied yet.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& src,
                                              std::unordered_map<RefSlot*, SlotHandle>& map) {
    auto copy = std::make_unique<GameObject>(src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    map[src.Slot().get()] = copy->Slot();
    const Transform& st = src.transform();
    Transform& ct = copy->transform();
    ct.SetLocalPosition(st.localPosition());
    ct.SetLocalRotation(st.localRotation());
    ct.SetLocalScale(st.localScale());
    if (!src.activeSelf()) copy->SetActive(false);  // not live yet: only records the flag
    for (const auto& c : src.Components()) {
        const ComponentRegistry::Entry* e = ComponentRegistry::ByType(typeid(*c));
        if (!e) {
            // The rest of the object is still copied. The skipped component gets no entry in
            // `map`, so copied references to it keep naming the original.
            Log::Warning("Cannot copy a component of unregistered type " + std::string(typeid(*c).name()) +
                         " on '" + src.name + "': register it with SNIPER_COMPONENT.");
            continue;
        }
        // The clone goes through Component's copy constructor, which carries over `enabled_` and
        // `frameCalls_` but not the created, started or owner state, so the copy begins its
        // lifecycle afresh.
        std::unique_ptr<Component> cc = e->clone(*c);
        map[c->Slot().get()] = cc->Slot();
        copy->AddComponent(std::move(cc));
    }
    for (size_t i = 0; i < st.childCount(); ++i) {
        auto child = CloneTree(*st.GetChild(i)->gameObject(), map);
        Transform* childT = &child->transform();
        child->scene_ = nullptr;
        // Linked by hand instead of through Attach, which would refresh activity. The child has no
        // scene until Attach gives the whole finished tree one.
        ct.children_.push_back(std::move(child));
        childT->parent_ = &ct;
    }
    return copy;
}

Engine::Engine() : active_(std::make_unique<Scene>("", Scene::Kind::Loaded)) {
    // Remembers the engine that was current so the destructor can put it back. Nested engines must
    // therefore be destroyed in the reverse order of their creation.
    previous_ = CurrentEngine();
    CurrentEngine() = this;
}

Engine::~Engine() {
    // Tear down without callbacks: game code must not run against a half-dead world.
    updateList_.clear();
    lateUpdateList_.clear();
    startQueue_.clear();
    active_.reset();
    persistent_.roots.clear();
    templates_.roots.clear();
    // The scenes' components have left their services; a service may still use an older
    // one while it goes.
    steppedServices_.clear();
    // Services go newest first, so one that relied on an earlier service can still reach it in its
    // destructor.
    while (!madeOrder_.empty()) {
        std::unique_ptr<EngineService> newest = std::move(services_[madeOrder_.back()]);
        madeOrder_.pop_back();
        newest.reset();  // out of its slot first: it may reach another service as it goes
    }
    // Restored last, because destructors run above may still call Engine::Get and must find this
    // engine.
    CurrentEngine() = previous_;
}

EngineService& Engine::AddService(size_t slot, std::unique_ptr<EngineService> service) {
    if (slot >= services_.size()) services_.resize(slot + 1);
    // The reference is to the heap object, so it stays valid when `services_` grows and moves its
    // pointers.
    EngineService& made = *service;
    services_[slot] = std::move(service);
    madeOrder_.push_back(slot);
    if (made.StepStage() != EngineService::Stage::None) {
        // Inserts before the first service of a later stage, so stages ascend and services of
        // equal stage keep the order they were made in. With stages 1, 1, 3 in the list, a new one
        // of stage 1 goes in at index 2.
        auto later = std::find_if(steppedServices_.begin(), steppedServices_.end(),
                                  [&](const EngineService* s) { return s->StepStage() > made.StepStage(); });
        steppedServices_.insert(later, &made);
    }
    return made;
}

Engine& Engine::Get() {
    assert(CurrentEngine() && "no Engine exists: create one before using scene objects");
    return *CurrentEngine();
}

bool Engine::HasCurrent() { return CurrentEngine() != nullptr; }

// --- Frame ---

void Engine::Step(float realStep) {
    // The clock moves first so that everything in the frame sees the same new time. Starts come
    // before updates, so a component that starts in this frame also gets its first OnUpdate in it.
    clock.Advance(realStep);
    RunStarts();
    RunSystems();
    // The count is fixed before the loop: components created by an update are appended and wait
    // for their start next frame. Indices are used because such an append can reallocate the list
    // and would invalidate iterators.
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        // `started_` holds back a component created during this frame's OnStart calls, which is
        // already in the list but not yet started; `enabledState_` skips one that an earlier
        // update disabled.
        if (c && c->started_ && c->enabledState_) c->OnUpdate();
    }
    routines.Tick();
    // Counted again because updates and routines may have added components. Those are still
    // unstarted, so the check below skips them until the next frame.
    const size_t lateCount = lateUpdateList_.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = lateUpdateList_[i];
        if (c && c->started_ && c->enabledState_) c->OnLateUpdate();
    }
    EndOfFrame();
}

void Engine::RunStarts() {
    // Works on a swapped-out list, so a component created or enabled inside OnStart is queued for
    // the next frame and does not disturb this loop. Swapping also keeps the capacity of both
    // vectors.
    startScratch_.swap(startQueue_);
    startQueue_.clear();
    for (Component* c : startScratch_) {
        if (!c) continue;
        // Cleared before the checks below, so that a component skipped for being disabled can be
        // queued again by ActivateComponent when it is next enabled.
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->enabledState_) continue;  // queued again when next enabled
        // Set before the call, so a component that disables and re-enables itself inside OnStart
        // is not queued for a second start.
        c->started_ = true;
        c->OnStart();
    }
    startScratch_.clear();
}

void Engine::RunSystems() {
    // By index: a step may make another service.
    for (size_t i = 0; i < steppedServices_.size(); ++i) steppedServices_[i]->SystemsStep();
}

void Engine::EndOfFrame() {
    // The order matters: the destroys leave null holes that are squeezed out next, and the
    // asynchronous load may set the pending scene that ProcessSceneLoad then switches to in the
    // same frame. The hooks run last and so see the new scene.
    ProcessDestroys();
    if (updateListHasHoles_) {
        std::erase(updateList_, nullptr);
        std::erase(lateUpdateList_, nullptr);
        updateListHasHoles_ = false;
    }
    AdvanceAsyncLoad();
    ProcessSceneLoad();
    for (auto& hook : endOfFrameHooks_) hook();
}

// --- Objects ---

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    Attach(std::move(go), parent ? parent->gameObject() : nullptr, parent ? nullptr : active_.get());
    return raw;
}

// Makes a root in the given scene. Whether components added to it come to life at once depends on
// that scene being live, which is how template content can be built without running callbacks.
GameObject* Engine::CreateObjectIn(Scene& scene, const std::string& name) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    Attach(std::move(go), nullptr, &scene);
    return raw;
}

// Each object stores its scene, so a move has to update the whole subtree and not just its root.
void Engine::SetScene(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (auto& c : object.transform_.children_) SetScene(*c, scene);
}

// Takes ownership of a detached object and puts it under `parent` or, without one, among the roots
// of `scene`, which must then not be null. The links and scene are set before RefreshActive, since
// the callbacks it runs may look at them.
void Engine::Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
    GameObject& go = *object;
    if (parent) {
        go.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(std::move(object));
        SetScene(go, parent->scene_);
    } else {
        go.transform_.parent_ = nullptr;
        scene->roots.push_back(std::move(object));
        SetScene(go, scene);
    }
    go.transform_.MarkDirty();
    bool parentActive = parent ? parent->activeInHierarchy_ : (go.scene_ && go.scene_->Live());
    RefreshActive(go, parentActive);
}

// Takes the object out of its parent's children or its scene's roots and hands its ownership to
// the caller, who must store it again or let it be destroyed. No callbacks run, and `scene_` keeps
// its old value.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    auto& list = object.transform_.parent_ ? object.transform_.parent_->children_ : object.scene_->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    assert(it != list.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.transform_.parent_ = nullptr;
    return owned;
}

void Engine::Reparent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    if (parent == (object.transform_.parent_ ? object.transform_.parent_->owner_ : nullptr)) return;
    if (parent && parent->transform_.IsChildOf(object.transform_)) {
        Log::Warning("Cannot make '" + parent->name + "' the parent of its own ancestor '" + object.name +
                     "'.");
        return;
    }
    // The world placement has to be read before Detach, while the old parent still contributes to
    // it.
    Vec3 worldPos = object.transform_.position();
    Quat worldRot = object.transform_.rotation();
    Vec3 worldScale = object.transform_.lossyScale();
    Scene* scene = object.scene_;
    std::unique_ptr<GameObject> owned = Detach(object);
    if (parent) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(std::move(owned));
        SetScene(object, parent->scene_);
    } else {
        // Without a new parent the object becomes a root of the scene it was already in, so its
        // `scene_` needs no change.
        scene->roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        object.transform_.SetPosition(worldPos);
        object.transform_.SetRotation(worldRot);
        if (parent) {
            // Divides out the new parent's scale for each axis: a world scale of 6 under a parent
            // scale of 2 becomes a local scale of 3. A parent axis of 0 has no inverse, so the
            // local scale there becomes 0.
            Vec3 ps = parent->transform_.lossyScale();
            object.transform_.SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : 0,
                                                 ps.y != 0 ? worldScale.y / ps.y : 0,
                                                 ps.z != 0 ? worldScale.z / ps.z : 0));
        } else {
            object.transform_.SetLocalScale(worldScale);
        }
    }
    object.transform_.MarkDirty();
    // The new parent may be inactive where the old one was active, or the reverse, so the subtree
    // may gain or lose its activity here and run callbacks.
    RefreshActive(object, parent ? parent->activeInHierarchy_ : object.scene_->Live());
}

void Engine::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    // The object's own flag is recorded even under an inactive parent. RefreshActive then finds no
    // effective change, and the flag counts once the parent becomes active.
    object.activeSelf_ = active;
    Transform* p = object.transform_.parent_;
    RefreshActive(object, p ? p->owner_->activeInHierarchy_ : (object.scene_ && object.scene_->Live()));
}

// Recomputes the effective activity of a subtree: an object is active when its own flag is set and
// its parent is active. The state is stored before the callbacks, so they read the new value, and
// components hear of it only when it changed. With the parent switched on, a child whose own flag
// is off stays inactive.
void Engine::RefreshActive(GameObject& object, bool parentActive) {
    const bool now = object.activeSelf_ && parentActive;
    if (now != object.activeInHierarchy_) {
        object.activeInHierarchy_ = now;
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (now)
                ActivateComponent(c);
            else
                DeactivateComponent(c);
            if (object.activeInHierarchy_ != now) return;  // a callback flipped it back
        }
    }
    // A snapshot: a child's callbacks may move it (or a sibling) elsewhere, e.g. to the
    // kept scene; a child that left was refreshed by that move.
    std::vector<GameObject*> children;
    // Raw pointers stay valid through the callbacks because Destroy only queues an object; its
    // memory goes at the end of the frame.
    children.reserve(object.transform_.children_.size());
    for (auto& ch : object.transform_.children_) children.push_back(ch.get());
    for (GameObject* ch : children)
        if (ch->transform_.parent_ == &object.transform_) RefreshActive(*ch, object.activeInHierarchy_);
}

// Brings a component as far along its lifecycle as its state allows. Creation happens once, even
// for a disabled component, while enabling repeats. Each flag is set before its callback so that a
// nested call from inside the callback does not deliver it twice.
void Engine::ActivateComponent(Component& c) {
    if (c.destroying_) return;
    if (!c.created_) {
        c.created_ = true;
        // Joining the lists at creation is what makes updates run in creation order. Types that
        // override neither call are left out and cost the frame loops nothing.
        if (c.frameCalls_ & Component::kCallsUpdate) updateList_.push_back(&c);
        if (c.frameCalls_ & Component::kCallsLateUpdate) lateUpdateList_.push_back(&c);
        c.OnCreate();
    }
    // Checked after OnCreate because that callback may have disabled or destroyed the component or
    // deactivated its object.
    if (c.enabled_ && !c.enabledState_ && c.owner_->activeInHierarchy_ && !c.destroying_) {
        c.enabledState_ = true;
        c.OnEnable();
        // A component disabled and enabled again before its first start is still in the queue, and
        // `startQueued_` keeps it from being entered twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void Engine::DeactivateComponent(Component& c) {
    if (c.enabledState_) {
        c.enabledState_ = false;
        c.OnDisable();
    }
    // Routines end when their object becomes inactive; delayed calls carry on.
    routines.Stop(&c, "");
}

Component* Engine::AddComponent(GameObject& object, std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = &object;
    object.components_.push_back(std::move(component));
    // In an active object OnCreate and OnEnable run before this returns, so the caller sets fields
    // after those callbacks. In an inactive one they wait until the object becomes active.
    if (object.activeInHierarchy_) ActivateComponent(*raw);
    return raw;
}

void Engine::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // Before creation only the flag is recorded; ActivateComponent reads it when the object first
    // becomes active.
    if (!c.owner_ || !c.owner_->activeInHierarchy_ || !c.created_) return;
    if (enabled)
        ActivateComponent(c);
    else if (c.enabledState_) {
        // Only OnDisable is delivered here. Unlike DeactivateComponent, disabling a single
        // component does not stop its routines.
        c.enabledState_ = false;
        c.OnDisable();
    }
}

// Copies a tree into the active scene or under `parent`. A position or rotation given is in world
// space; one left null keeps the original's local value. The callbacks run inside Attach, after
// references and placement are set.
GameObject* Engine::Spawn(const GameObject& original, Transform* parent, const Vec3* position,
                          const Quat* rotation) {
    std::unordered_map<RefSlot*, SlotHandle> map;
    std::unique_ptr<GameObject> copy = CloneTree(original, map);
    RemapVisitor remap(map);
    std::vector<GameObject*> stack{copy.get()};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Walks the copy, not the original, so the originals' references stay untouched.
        for (auto& c : go->components_) c->Fields(remap);
        for (auto& ch : go->transform_.children_) stack.push_back(ch.get());
    }
    GameObject* raw = copy.get();
    // Place before attaching so creation steps see the final placement.
    if (position || rotation) {
        Transform& t = raw->transform_;
        const Mat4 parentWorld = parent ? parent->localToWorldMatrix() : Mat4(1.0f);
        const Quat parentRot = parent ? parent->rotation() : Quat(1, 0, 0, 0);
        // Converts the world position into the parent's space. Under an unrotated parent at (10,
        // 0, 0) with scale 2, a world position of (14, 0, 0) becomes the local position (2, 0, 0).
        if (position) t.SetLocalPosition(Vec3(glm::inverse(parentWorld) * Vec4(*position, 1.0f)));
        if (rotation) t.SetLocalRotation(glm::inverse(parentRot) * *rotation);
    }
    Attach(std::move(copy), parent ? parent->gameObject() : nullptr, parent ? nullptr : active_.get());
    return raw;
}

// Flags the whole subtree at once, so searches skip it for the rest of the frame although the
// objects still exist.
void Engine::MarkDestroying(GameObject& object) {
    object.destroying_ = true;
    for (auto& ch : object.transform_.children_) MarkDestroying(*ch);
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay <= 0) MarkDestroying(*object);
    // Holds a handle, so an object queued twice or destroyed earlier reads as null when its turn
    // comes. With a delay the object is not flagged and can still be found: asked at time 10 with
    // a delay of 2.5, it goes at the end of the first frame whose time reaches 12.5.
    destroyQueue_.push_back(PendingDestroy{Ref<GameObject>(object), clock.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    // Guards against queueing twice and stops ActivateComponent from enabling the component again.
    // If it is enabled, it keeps getting its frame calls until the end of the frame.
    component->destroying_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->scene_ || object->scene_->kind == Scene::Kind::Templates) return;
    // Only roots can be kept, so a child first leaves its parent with its world placement
    // unchanged, and takes its own subtree along.
    if (object->transform_.parent_) Reparent(*object, nullptr, true);
    if (object->scene_ == &persistent_) return;
    std::unique_ptr<GameObject> owned = Detach(*object);
    persistent_.roots.push_back(std::move(owned));
    SetScene(*object, &persistent_);
}

void Engine::ProcessDestroys() {
    // Destroys requested by OnDestroy handlers run in the same pass.
    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i)
        if (Component* c = componentDestroyQueue_[i].Get()) DestroyComponentNow(*c);
    componentDestroyQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Read by index each time, since OnDestroy may append to the queue and move its storage.
        if (destroyQueue_[i].due > clock.time) continue;
        if (GameObject* go = destroyQueue_[i].object.Get()) DestroyNow(*go);
    }
    // Done or already gone: the handle reads null. Entries not yet due stay.
    std::erase_if(destroyQueue_, [](const PendingDestroy& d) { return !d.object; });
}

// Delivers the final callbacks and removes the component from the engine's lists, but does not
// free it; the callers do that. OnDisable comes before OnDestroy, and a component that was never
// created gets no OnDestroy.
void Engine::ReleaseComponent(Component& c) {
    if (c.enabledState_) {
        c.enabledState_ = false;
        c.OnDisable();
    }
    if (c.created_) c.OnDestroy();
    // After the last callback, so that routines started from OnDisable or OnDestroy end as well.
    routines.StopAll(&c);
    // Entries are set to null rather than erased, so the positions of the others hold until the
    // lists are compacted.
    for (std::vector<Component*>* list : {&updateList_, &lateUpdateList_})
        if (auto it = std::find(list->begin(), list->end(), &c); it != list->end()) {
            *it = nullptr;
            updateListHasHoles_ = true;
        }
    if (c.startQueued_)
        std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject* owner = c.owner_;
    ReleaseComponent(c);
    auto& list = owner->components_;
    // Looked up after the callbacks, because they may have added components and moved the list's
    // storage.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(GameObject& object) {
    MarkDestroying(object);
    // Children first would surprise parents that tidy up their children in OnDestroy;
    // the parent is released first, then its subtree, then the memory in one go.
    std::vector<GameObject*> order{&object};
    // The list grows while it is walked, giving parents before children: A with children B and C,
    // and D under B, gives A, B, C, D.
    for (size_t i = 0; i < order.size(); ++i)
        for (auto& ch : order[i]->transform_.children_) order.push_back(ch.get());
    for (GameObject* go : order)
        for (size_t i = 0; i < go->components_.size(); ++i) ReleaseComponent(*go->components_[i]);
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

// --- Finding ---

void Engine::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    // Visits parents before children, the active scene before the kept one, and siblings in order:
    // they are pushed in reverse so that the first is popped first. Skipping a destroyed or
    // inactive object skips its whole subtree, and `fn` returning false ends the search in both
    // scenes.
    std::vector<GameObject*> stack;
    for (Scene* scene : {active_.get(), const_cast<Scene*>(&persistent_)}) {
        for (auto it = scene->roots.rbegin(); it != scene->roots.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (go->destroying_) continue;
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (!fn(*go)) return;
            auto& ch = go->transform_.children_;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
        }
    }
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    // A name without a slash is searched for at any depth. With a slash, the first part must be a
    // root: "Hud/Panel/Score" looks for a root "Hud" and then for "Panel/Score" below it.
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    if (slash == std::string_view::npos) {
        ForEachObject(
            [&](GameObject& go) {
                if (go.name == first) found = &go;
                return found == nullptr;
            },
            false);
        return found;
    }
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (const Scene* scene : {static_cast<const Scene*>(active_.get()), &persistent_})
        for (auto& root : scene->roots) {
            if (root->name != first || root->destroying_) continue;
            Transform* t = root->transform_.Find(rest);
            // If this root has no usable match the loop goes on, as another root may have the same
            // name.
            if (t && t->gameObject()->activeInHierarchy_ && !t->gameObject()->destroying_)
                return t->gameObject();
        }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (go.tag == tag) found = &go;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& go) {
            if (go.tag == tag) out.push_back(&go);
            return true;
        },
        false);
    return out;
}

// --- Scenes ---

bool Engine::IsPlainSceneName(std::string_view name) {
    // The name becomes part of a file name, so '/' and '.' are refused and it cannot lead out of
    // the content folder: "Level_01" passes, "a/b" and "a.b" do not. Explicit ranges keep the test
    // independent of the locale.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-';
    });
}

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    // Registering a name again replaces its builder. LoadScene checks these names as well, so they
    // must be plain too.
    codeScenes_[name] = std::move(build);
}

void Engine::RegisterTemplate(const std::string& name, std::function<void(GameObject&)> build) {
    codeTemplates_[name] = std::move(build);
}

bool Engine::SceneExists(const std::string& name) const {
    return codeScenes_.count(name) || (content_ && content_->HasScene(name));
}

bool Engine::LoadScene(const std::string& name) {
    if (!IsPlainSceneName(name)) {
        Log::Warning("Refused to load scene '" + name +
                     "': a scene name is a plain name (letters, digits, '_' and '-') of a file in the "
                     "content folder.");
        return false;
    }
    if (!SceneExists(name)) {
        Log::Warning("Scene '" + name + "' does not exist: add content/scenes/" + name + ".json.");
        return false;
    }
    // Only records the request; the switch happens in EndOfFrame, and a later request in the same
    // frame replaces this one. True means the scene is known, but building it can still fail, and
    // then the current scene stays.
    pendingScene_ = name;
    return true;
}

void Engine::ReloadActiveScene() { LoadScene(active_->name); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!IsPlainSceneName(name) || !SceneExists(name)) {
        LoadScene(name);  // logs why
        op->failed = true;
        op->isDone = true;
        return op;
    }
    // One asynchronous load advances at a time; a new request takes the place of the one before
    // it.
    asyncLoad_ = op;
    return op;
}

void Engine::AdvanceAsyncLoad() {
    if (!asyncLoad_) return;
    AsyncOperation& op = *asyncLoad_;
    // Requested during frame 1, the load shows 0.45 at the end of that frame and 0.9 at the end of
    // frame 2, and activates at the end of frame 3 if allowed. While activation is held back it
    // waits here.
    if (op.progress >= 0.9f) {
        if (op.allowSceneActivation) {
            pendingScene_ = op.sceneName;
            op.progress = 1.0f;
            op.isDone = true;
            asyncLoad_.reset();
        }
        return;
    }
    // The load itself is quick; it is spread over two frames so a bar visibly fills.
    op.progress = op.progress + 0.45f >= 0.9f ? 0.9f : op.progress + 0.45f;
}

std::unique_ptr<Scene> Engine::BuildStagedScene(const std::string& name, std::string& error) {
    // Staged as a template scene so that nothing built in it comes to life before SwitchToScene
    // moves it over.
    auto staging = std::make_unique<Scene>(name, Scene::Kind::Templates);
    // A scene registered in code takes precedence over a content file of the same name.
    if (auto it = codeScenes_.find(name); it != codeScenes_.end()) {
        it->second(*staging);
        return staging;
    }
    if (!content_ || !content_->BuildScene(name, *staging, error)) return nullptr;
    return staging;
}

void Engine::ProcessSceneLoad() {
    if (!pendingScene_) return;
    std::string name = std::move(*pendingScene_);
    // Cleared before switching, so a scene that requests another load from its creation step sets
    // a new request for the next frame instead of losing it.
    pendingScene_.reset();
    SwitchToScene(name);
}

void Engine::SwitchToScene(const std::string& name) {
    std::string error;
    // Built before anything is unloaded, so a failure leaves the running scene as it was.
    std::unique_ptr<Scene> staged = BuildStagedScene(name, error);
    if (!staged) {
        Log::Warning("Scene '" + name + "' could not be loaded: " + error);
        return;
    }
    // Unload: every object of the old scene is destroyed; kept objects stay.
    while (!active_->roots.empty()) DestroyNow(*active_->roots.back());
    std::erase(updateList_, nullptr);
    std::erase(lateUpdateList_, nullptr);
    updateListHasHoles_ = false;
    active_ = std::make_unique<Scene>(name, Scene::Kind::Loaded);
    clock.levelLoadTime = clock.time;
    // Move the staged roots in, then bring them to life in file order.
    std::vector<std::unique_ptr<GameObject>> roots = std::move(staged->roots);
    // All roots join the scene before any of them is activated, so a creation step can reach
    // objects that come later in the file.
    for (auto& r : roots) {
        GameObject& go = *r;
        active_->roots.push_back(std::move(r));
        SetScene(go, active_.get());
    }
    // A snapshot: a root may move itself to the kept scene during its creation step.
    std::vector<GameObject*> order;
    for (auto& r : active_->roots) order.push_back(r.get());
    // OnCreate and OnEnable run now, at the end of the frame, and OnStart follows in the next one.
    // A root whose own flag is off stays inactive.
    for (GameObject* go : order) RefreshActive(*go, true);
}

GameObject* Engine::Template(const std::string& name) {
    // The cached handle reads null if the template was destroyed, and the template is then built
    // again.
    if (auto it = templateCache_.find(name); it != templateCache_.end() && it->second)
        return it->second.Get();
    GameObject* root = nullptr;
    if (auto it = codeTemplates_.find(name); it != codeTemplates_.end()) {
        root = CreateObjectIn(templates_, name);
        it->second(*root);
    } else if (content_) {
        std::string error;
        root = content_->BuildTemplate(name, templates_, error);
        if (!root) Log::Warning("Template '" + name + "' could not be loaded: " + error);
    } else {
        Log::Warning("Template '" + name + "' does not exist.");
    }
    // Failures are not cached, so a later call tries again. The result belongs to the template
    // store and serves as an original for Spawn.
    if (root) templateCache_[name] = Ref<GameObject>(root);
    return root;
}
