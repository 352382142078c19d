#pragma once
#include <string>

class GameObject;
class Scene;

// Where scenes and templates come from (the content folder). The engine asks it by
// name; names are plain names, checked by the engine before they get here.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual bool HasScene(const std::string& name) const = 0;
    // Builds the scene's objects as roots of `staging` (not yet live). On failure returns
    // false with a message in `error`.
    virtual bool BuildScene(const std::string& name, Scene& staging, std::string& error) = 0;
    // Builds a template as a root of `store`; returns it, or null with `error` set.
    virtual GameObject* BuildTemplate(const std::string& name, Scene& store, std::string& error) = 0;
};
