/*
 * Holds the bindings as one flat list with an entry per input, so a button with two inputs appears
 * twice. Settings are laid over the defaults button by button: Override parses a button's whole
 * list first and swaps it in through Replace only if each input was understood. The queries scan
 * the same list and turn inputs back into the names that the parser accepts.
 */
#include "host/desktop/KeyBindings.h"

#include <algorithm>

namespace {
// Read in both directions, by ParseInput from name to button and by InputName from button to name,
// so the two stay in step.
constexpr struct {
    const char* name;
    int button;
} kMouseButtons[] = {
    {"Mouse Left", SDL_BUTTON_LEFT}, {"Mouse Right", SDL_BUTTON_RIGHT}, {"Mouse Middle", SDL_BUTTON_MIDDLE}};

// Parses one input name; false when it names no key or mouse button.
bool ParseInput(const std::string& name, KeyBindings::Binding& out) {
    for (const auto& m : kMouseButtons)
        if (name == m.name) {
            out.mouseButton = m.button;
            return true;
        }
    // SDL returns SDLK_UNKNOWN for a name it does not recognise, which is the failure result here.
    out.key = SDL_GetKeyFromName(name.c_str());
    return out.key != SDLK_UNKNOWN;
}
}  // namespace

KeyBindings KeyBindings::Defaults() {
    KeyBindings k;
    k.bindings_ = {{"Fire", SDLK_UNKNOWN, SDL_BUTTON_LEFT},
                   {"Zoom", SDLK_UNKNOWN, SDL_BUTTON_RIGHT},
                   {"Zoom", SDLK_z, 0},
                   {"Reload", SDLK_r, 0},
                   {"GunChange", SDLK_q, 0},
                   {"Back", SDLK_ESCAPE, 0},
                   {"MoveForward", SDLK_w, 0},
                   {"MoveBack", SDLK_s, 0},
                   {"MoveLeft", SDLK_a, 0},
                   {"MoveRight", SDLK_d, 0},
                   {"ToggleCamera", SDLK_v, 0},
                   {"HoldBreath", SDLK_LSHIFT, 0}};
    return k;
}

// An empty `inputs` leaves the button unbound, and Buttons() then no longer lists it. New entries
// go to the end, so the binding order changes.
void KeyBindings::Replace(const std::string& button, std::vector<Binding> inputs) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.button == button; });
    bindings_.insert(bindings_.end(), inputs.begin(), inputs.end());
}

KeyBindings KeyBindings::FromSettings(const nlohmann::json* table, std::vector<std::string>& warnings) {
    KeyBindings k = Defaults();
    // Reported here because Override returns without a warning when the table is not an object.
    if (table && !table->is_object()) {
        warnings.push_back(
            "settings.json: \"keyBindings\" must be an object of button names to lists of keys; "
            "using the default keys");
        return k;
    }
    k.Override(table, "settings.json: keyBindings", warnings);
    return k;
}

std::vector<std::string> KeyBindings::Buttons() const {
    std::vector<std::string> out;
    for (const Binding& b : bindings_)
        if (std::find(out.begin(), out.end(), b.button) == out.end()) out.push_back(b.button);
    return out;
}

std::string KeyBindings::InputName(const Binding& binding) {
    for (const auto& m : kMouseButtons)
        if (binding.mouseButton == m.button) return m.name;
    // A mouse button outside the table, such as 4, has no name. Returning here keeps it from being
    // looked up as a key.
    if (binding.mouseButton != 0) return "";
    return SDL_GetKeyName(binding.key);
}

std::vector<std::string> KeyBindings::InputsOf(const std::string& button) const {
    std::vector<std::string> out;
    for (const Binding& b : bindings_)
        if (b.button == button) out.push_back(InputName(b));
    return out;
}

// Compares each pair once, so Fire and Zoom both on Mouse Left give one entry, while three buttons
// sharing an input give three.
std::vector<KeyBindings::Conflict> KeyBindings::Conflicts() const {
    std::vector<Conflict> out;
    for (size_t i = 0; i < bindings_.size(); ++i)
        for (size_t j = i + 1; j < bindings_.size(); ++j) {
            const Binding& a = bindings_[i];
            const Binding& b = bindings_[j];
            if (a.button != b.button && a.key == b.key && a.mouseButton == b.mouseButton)
                out.push_back({InputName(a), a.button, b.button});
        }
    return out;
}

void KeyBindings::Override(const nlohmann::json* table, const std::string& source,
                           std::vector<std::string>& warnings) {
    if (!table || !table->is_object()) return;
    KeyBindings& k = *this;
    for (const auto& [button, inputs] : table->items()) {
        const std::string where = source + "." + button;
        if (!inputs.is_array()) {
            warnings.push_back(
                where +
                ": expected a list of key names such as [\"Z\", \"Mouse Right\"]; keeping its default keys");
            continue;
        }
        std::vector<Binding> parsed;
        bool ok = true;
        for (const auto& input : inputs) {
            // Starts with neither input set; ParseInput fills in either the key or the mouse
            // button, and InputMapper tells them apart by mouseButton being 0.
            Binding b{button, SDLK_UNKNOWN, 0};
            if (!input.is_string() || !ParseInput(input.get<std::string>(), b)) {
                warnings.push_back(where + ": " + input.dump() +
                                   " is not a key or mouse button name; keeping its default keys");
                // One bad input rejects the whole list: ["Z", "Nope"] leaves the button as it was,
                // without a partial binding to Z.
                ok = false;
                break;
            }
            parsed.push_back(b);
        }
        // An empty list passes too, which is how a table can unbind a button.
        if (ok) k.Replace(button, std::move(parsed));
    }
}
