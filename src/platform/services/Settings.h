#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Build settings from content/settings.json: package identifier, links, ad units,
// simulated ad networks, key bindings, boot scene. Read-only for the game. They are the
// current engine's, beside its content folder: a new engine starts with none.
// Paths are dot-separated ("ads.admob.bannerId"); a missing or mistyped value yields
// the fallback given by the caller.
class Settings {
public:
    static const nlohmann::json& Root();
    static void Install(nlohmann::json root);

    static std::string String(std::string_view path, const std::string& fallback = "");
    static double Number(std::string_view path, double fallback = 0);
    static bool Bool(std::string_view path, bool fallback = false);
    // The value at `path`, or null when absent.
    static const nlohmann::json* Find(std::string_view path);
};
