#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/FieldLoader.h"

class ContentFolder;
class Component;
class GameObject;
class Scene;

// Builds the object trees of one scene or template file in two passes: first every
// object and component (fields at their defaults), then the fields, so references may
// point forward in the file. Objects are built in a scene that is not live, so no
// component hears of its life until the engine brings the roots into a live scene.
class ObjectTreeLoader {
public:
    ObjectTreeLoader(ContentFolder& folder, JsonFile& file, ContentReport& report)
        : file_(file), report_(report), fields_(folder, file, report, &index_) {}

    // Pass 1: `list` is the file's array of root objects.
    void CreateRoots(const nlohmann::json& list, Scene& scene);
    // Pass 1 for a file with one root; `defaultName` names a root without "name".
    GameObject* CreateRoot(const nlohmann::json& node, Scene& scene, const std::string& defaultName);
    // Pass 2: every component's authored fields.
    void BindFields();

private:
    struct PendingComponent {
        Component* component;
        const nlohmann::json* node;
        std::string objectPath;
        std::string type;
    };
    GameObject* CreateObject(const nlohmann::json& node, Scene* scene, GameObject* parent,
                             const std::string& path, bool nameRequired);
    void CreateComponents(GameObject& go, const nlohmann::json& list, const std::string& path);
    void CreateChildren(GameObject& go, const nlohmann::json& list, const std::string& path);
    std::string ChildPath(const std::string& parentPath, const nlohmann::json& node, size_t index) const;

    JsonFile& file_;
    ContentReport& report_;
    FieldLoader::ObjectIndex index_;
    FieldLoader fields_;
    std::vector<PendingComponent> pending_;
};
