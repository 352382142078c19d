/*
 * Resolves object paths to buttons and presses them, returning a reason as text when a press is
 * refused. Pressable and Click look up active objects with GameObject::Find; the search that
 * includes inactive ones runs only in Missing, to word the message when nothing active was found.
 */
#include "host/headless/Widgets.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

GameObject* Widgets::FindIncludingInactive(Engine& engine, const std::string& path) {
    // For "Win/Panel/btnPlay", first is "Win" and "Panel/btnPlay" is left for Transform::Find;
    // without a slash, npos makes first the whole path.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    GameObject* found = nullptr;
    if (slash == std::string::npos) {
        engine.ForEachObject(
            [&](GameObject& go) {
                if (go.name == first) found = &go;
                return found == nullptr;
            },
            true);
        return found;
    }
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (auto& root : scene->roots) {
            if (root->name != first || root->IsDestroying()) continue;
            // A matching root that lacks the rest of the path does not end the search, because
            // another root in either scene may share its name.
            if (Transform* t = root->transform().Find(path.substr(slash + 1));
                t && !t->gameObject()->IsDestroying())
                return t->gameObject();
        }
    return nullptr;
}

std::string Widgets::Missing(Engine& engine, const std::string& path) {
    return FindIncludingInactive(engine, path) ? "the object at " + path + " inactive"
                                               : "no object at " + path;
}

Button* Widgets::Pressable(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    auto* button = go ? go->GetComponent<Button>() : nullptr;
    return button && button->enabled() && button->interactable ? button : nullptr;
}

std::string Widgets::Click(Engine& engine, const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) return Missing(engine, path);
    auto* button = go->GetComponent<Button>();
    if (!button) return "an object without a Button";
    if (!button->enabled()) return "its Button disabled";
    if (!button->interactable) return "its Button not interactable";
    if (!button->Click()) return "a Button that does not take clicks";
    return "";
}
