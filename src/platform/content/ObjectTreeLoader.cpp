/*
 * Builds game objects and components from JSON entries, then loads and checks the components'
 * fields. CreateObject recurses depth first: it reads an entry's header, makes the object, records
 * it in index_ by path, queues its components in pending_ and descends into the children.
 * BindFields later walks pending_ twice, once to load and once to check. The queue points into the
 * JSON document, so the document must stay in place until BindFields is done. Problems are
 * reported and the rest of the tree is still built.
 */
#include "platform/content/ObjectTreeLoader.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

using nlohmann::json;

namespace {

constexpr int32_t kLayerCount = 32;
// Every error and reference of an object and of its descendants carries its path, so a
// name of megabytes would be copied into each of them.
constexpr size_t kMaxNameLength = 256;

// The keys of an object entry other than its components and children.
struct ObjectHeader {
    std::string name;
    std::string tag = "Untagged";
    int32_t layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};

    // These are the accepted header keys. FieldLoader reports a key that is neither declared here
    // nor reserved by the caller, so a new one must be added here.
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("tag", tag);
        v.Field("layer", layer);
        v.Field("active", active);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
    }
};

// The entry's "name" when it can stand in a path: a string of at most maxNameLength bytes.
const std::string* PathName(const json& node) {
    if (!node.is_object()) return nullptr;
    auto it = node.find("name");
    if (it == node.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kMaxNameLength)
        return nullptr;
    return &it->get_ref<const std::string&>();
}

}  // namespace

// Gives broken entries a path too, so their errors have a place: the third child of "Hut" without
// a usable name becomes "Hut/(unnamed #2)", counting from 0.
std::string ObjectTreeLoader::ChildPath(const std::string& parentPath, const json& node, size_t index) const {
    const std::string* given = PathName(node);
    const std::string name = given ? *given : "(unnamed #" + std::to_string(index) + ")";
    return parentPath.empty() ? name : parentPath + "/" + name;
}

void ObjectTreeLoader::CreateRoots(const json& list, Scene& scene) {
    if (!list.is_array()) {
        report_.Error("objects", "expected an array of objects, found " + FieldLoader::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        CreateObject(list[i], &scene, nullptr, ChildPath("", list[i], i), true);
}

GameObject* ObjectTreeLoader::CreateRoot(const json& node, Scene& scene, const std::string& defaultName) {
    const std::string* given = PathName(node);
    return CreateObject(node, &scene, nullptr, given ? *given : defaultName, false);
}

// A root needs a scene; a child needs a null scene and a parent. Returns null only when the entry
// is not a JSON object; after a header error, building goes on.
GameObject* ObjectTreeLoader::CreateObject(const json& node, Scene* scene, GameObject* parent,
                                           const std::string& path, bool nameRequired) {
    report_.SetObject(path);
    report_.SetComponent("");
    if (!node.is_object()) {
        report_.Error("", "expected an object, found " + FieldLoader::Describe(node));
        return nullptr;
    }
    ObjectHeader h;
    if (!nameRequired) h.name = path;  // a template root may take its file's name
    fields_.Load(node, [&](FieldVisitor& v) { h.Fields(v); }, {"components", "children"});
    if (h.name.empty()) {
        // A name of the wrong type, such as 7, fits neither branch: FieldLoader has already
        // reported it and left the field empty.
        auto given = node.find("name");
        if (given == node.end())
            report_.Error("name", "missing: every object needs a name");
        else if (given->is_string())
            report_.Error("name", "is empty: every object needs a name");
        h.name = "GameObject";
    } else if (h.name.size() > kMaxNameLength) {
        report_.Error("name", "is " + std::to_string(h.name.size()) +
                                  " bytes long; an object name has at most " +
                                  std::to_string(kMaxNameLength));
        h.name = "GameObject";
    } else if (h.name.find('/') != std::string::npos) {
        // The name is reported but kept. A root "A/B" would have the same path as a child "B" of
        // "A".
        report_.Error("name", ContentReport::Quote(h.name) +
                                  " holds a '/', which separates the names of an object path");
    }
    if (h.layer < 0 || h.layer >= kLayerCount) {
        report_.Error("layer", "expected a layer 0..31, found " + std::to_string(h.layer));
        h.layer = 0;
    }
    GameObject* go = scene ? Engine::Get().CreateObjectIn(*scene, h.name)
                           : GameObject::Create(h.name, &parent->transform());
    go->tag = h.tag;
    go->layer = h.layer;
    go->transform().SetLocalPosition(h.position);
    go->transform().SetLocalRotation(h.rotation);
    go->transform().SetLocalScale(h.scale);
    go->SetActive(h.active);
    // A path given twice cannot be referred to; it stays in the index as null.
    auto [it, fresh] = index_.emplace(path, go);
    // emplace does not overwrite, so a second object at "A/B" turns the first one's entry to null,
    // and a third leaves it null.
    if (!fresh) it->second = nullptr;

    // Own components are queued before those of the children, so BindFields handles a parent
    // before its descendants, in file order.
    if (auto c = node.find("components"); c != node.end()) CreateComponents(*go, *c, path);
    if (auto ch = node.find("children"); ch != node.end()) CreateChildren(*go, *ch, path);
    return go;
}

void ObjectTreeLoader::CreateComponents(GameObject& go, const json& list, const std::string& path) {
    report_.SetObject(path);
    report_.SetComponent("");
    if (!list.is_array()) {
        report_.Error("components", "expected an array of components, found " + FieldLoader::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        // Otherwise an error in this entry would be listed under the previous component's type.
        report_.SetComponent("");
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            report_.Error(
                at, "expected a component {\"type\": \"Name\", ...}, found " + FieldLoader::Describe(c));
            continue;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            report_.Error(at, "needs \"type\": the component type's name");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        report_.SetComponent(typeName);
        const ComponentRegistry::Entry* entry = ComponentRegistry::ByName(typeName);
        if (!entry) {
            report_.Error("", "unknown component type (register it with SNIPER_COMPONENT)");
            continue;
        }
        Component* component = go.AddComponent(entry->create());
        // c refers into the document, so its address outlives this loop. An entry of unknown type
        // never gets here, and its fields go unread.
        pending_.push_back(PendingComponent{component, &c, path, typeName});
    }
}

void ObjectTreeLoader::CreateChildren(GameObject& go, const json& list, const std::string& path) {
    if (!list.is_array()) {
        // CreateComponents may have left a component type in the report, and this error belongs to
        // the object itself.
        report_.SetObject(path);
        report_.SetComponent("");
        report_.Error("children", "expected an array of objects, found " + FieldLoader::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        CreateObject(list[i], nullptr, &go, ChildPath(path, list[i], i), true);
}

// Call once, after the tree is complete: pending_ is not cleared, so a second call would load and
// check everything again.
void ObjectTreeLoader::BindFields() {
    for (const PendingComponent& p : pending_) {
        report_.SetObject(p.objectPath);
        report_.SetComponent(p.type);
        Component& c = *p.component;
        fields_.Load(*p.node,
                     [&](FieldVisitor& v) {
                         // The enabled state sits behind a getter and a setter, so it is loaded
                         // through a local. Without the key, the current value is written back.
                         bool enabled = c.enabled();
                         v.Field("enabled", enabled);
                         c.Fields(v);
                         c.SetEnabled(enabled);
                     },
                     {"type"});
    }
    // Once every component's fields are in: a check may read another component's.
    for (const PendingComponent& p : pending_) {
        report_.SetObject(p.objectPath);
        report_.SetComponent(p.type);
        p.component->Check(
            [this](const std::string& field, const std::string& message) { report_.Error(field, message); });
    }
    report_.SetObject("");
    report_.SetComponent("");
}
