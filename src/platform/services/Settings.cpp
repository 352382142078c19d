/*
 * Keeps one JSON tree per engine and reads it by dotted path. The typed getters go through Find()
 * and check the value's type before converting, so a mistyped value gives the fallback instead of
 * a JSON exception.
 */
#include "platform/services/Settings.h"

#include "platform/engine/Engine.h"

namespace {
struct InstalledSettings final : EngineService {
    nlohmann::json root = nlohmann::json::object();
};

nlohmann::json& RootStorage() { return Engine::Get().Service<InstalledSettings>().root; }
}  // namespace

const nlohmann::json& Settings::Root() { return RootStorage(); }

// Replaces the whole tree, so pointers obtained earlier from Find() must not be used afterwards.
void Settings::Install(nlohmann::json root) { RootStorage() = std::move(root); }

const nlohmann::json* Settings::Find(std::string_view path) {
    const nlohmann::json* node = &RootStorage();
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string key(path.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        // "ads.admob" looks up "ads", then "admob". After the last key the path must become empty:
        // npos + 1 wraps to 0 and would search for the same key again inside its own value.
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return node;
}

std::string Settings::String(std::string_view path, const std::string& fallback) {
    const nlohmann::json* v = Find(path);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

double Settings::Number(std::string_view path, double fallback) {
    const nlohmann::json* v = Find(path);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::Bool(std::string_view path, bool fallback) {
    const nlohmann::json* v = Find(path);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}
