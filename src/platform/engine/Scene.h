#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

// A loaded scene: a named list of root objects. The engine also keeps two special
// scenes: the one holding objects kept across scene loads, and the template store,
// whose objects are never active (they are only copied).
class Scene {
public:
    enum class Kind { Loaded, Persistent, Templates };
    Scene(std::string name, Kind kind) : name(std::move(name)), kind(kind) {}

    std::string name;
    Kind kind;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool Live() const { return kind != Kind::Templates; }
};
