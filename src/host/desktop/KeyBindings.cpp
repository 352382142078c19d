/*
 * Keeps an ordered list of bindings, one entry for each input of a virtual button, and answers
 * questions about it. The list starts as the built-in defaults, and a JSON table then swaps out
 * the inputs of the buttons it names, one whole button at a time. ParseInput and InputName
 * translate between saved names and bindings through the same name tables, so they must stay in
 * step. List order carries meaning: it sets the order of the buttons and which input is a button's
 * primary one.
 */
#include "host/desktop/KeyBindings.h"

#include <algorithm>

namespace {
constexpr struct {
    const char* name;
    int button;
} kMouseButtons[] = {{"Mouse Left", SDL_BUTTON_LEFT},
                     {"Mouse Right", SDL_BUTTON_RIGHT},
                     {"Mouse Middle", SDL_BUTTON_MIDDLE},
                     {"Mouse 4", SDL_BUTTON_X1},
                     {"Mouse 5", SDL_BUTTON_X2}};
constexpr const char* kWheelUp = "Wheel Up";
constexpr const char* kWheelDown = "Wheel Down";
}  // namespace

const std::vector<KeyBindings::Action>& KeyBindings::Actions() {
    static const std::vector<Action> actions = {
        {"Fire", "Fire"},
        {"Zoom", "Raise the scope"},
        {"HoldBreath", "Hold breath"},
        {"Reload", "Reload"},
        {"GunChange", "Change weapon"},
        {"MoveForward", "Walk forward"},
        {"MoveBack", "Walk back"},
        {"MoveLeft", "Step left"},
        {"MoveRight", "Step right"},
        {"ToggleCamera", "Third-person view"},
        {"Back", "Pause / back"},
    };
    return actions;
}

std::string KeyBindings::LabelOf(const std::string& button) {
    for (const Action& a : Actions())
        if (button == a.button) return a.label;
    return button;
}

// Sets one field of `out` and leaves the others as they came, so the caller must pass a binding
// whose inputs are still at their defaults, as Override does.
bool KeyBindings::ParseInput(const std::string& name, Binding& out) {
    for (const auto& m : kMouseButtons)
        if (name == m.name) {
            out.mouseButton = m.button;
            return true;
        }
    if (name == kWheelUp || name == kWheelDown) {
        out.wheel = name == kWheelUp ? 1 : -1;
        return true;
    }
    // SDL ignores case in key names, while the mouse and wheel names above must match exactly.
    out.scancode = SDL_GetScancodeFromName(name.c_str());
    return out.scancode != SDL_SCANCODE_UNKNOWN;
}

KeyBindings KeyBindings::Defaults() {
    KeyBindings k;
    // A button with two inputs takes two entries. The mouse entry for "Zoom" comes before Z, which
    // makes it the primary one.
    k.bindings_ = {{"Fire", SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LEFT},
                   {"Zoom", SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RIGHT},
                   {"Zoom", SDL_SCANCODE_Z},
                   {"Reload", SDL_SCANCODE_R},
                   {"GunChange", SDL_SCANCODE_Q},
                   {"Back", SDL_SCANCODE_ESCAPE},
                   {"MoveForward", SDL_SCANCODE_W},
                   {"MoveBack", SDL_SCANCODE_S},
                   {"MoveLeft", SDL_SCANCODE_A},
                   {"MoveRight", SDL_SCANCODE_D},
                   {"ToggleCamera", SDL_SCANCODE_V},
                   {"HoldBreath", SDL_SCANCODE_LSHIFT}};
    return k;
}

void KeyBindings::Replace(const std::string& button, std::vector<Binding> inputs) {
    // In place of the first of the old ones, so a button keeps its row and order.
    auto at = std::find_if(bindings_.begin(), bindings_.end(),
                           [&](const Binding& b) { return b.button == button; });
    // Taken as a number because the erase invalidates the iterator. With "Zoom" at places 1 and 2
    // the index is 1; both go, and the new inputs enter at 1. Nothing before the index is erased,
    // so it stays in range, and a button not yet bound gets the end of the list.
    const auto index = at - bindings_.begin();
    std::erase_if(bindings_, [&](const Binding& b) { return b.button == button; });
    bindings_.insert(bindings_.begin() + index, inputs.begin(), inputs.end());
}

KeyBindings KeyBindings::FromSettings(const nlohmann::json* table, std::vector<std::string>& warnings) {
    KeyBindings k = Defaults();
    // A null table passes this test and Override then returns at once, so missing settings give
    // the defaults without a warning.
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

// The mouse and wheel are checked first because their bindings hold no scancode. A mouse button
// outside the table gives "" and does not fall through to the key names.
std::string KeyBindings::InputName(const Binding& binding) {
    for (const auto& m : kMouseButtons)
        if (binding.mouseButton == m.button) return m.name;
    if (binding.mouseButton != 0) return "";
    if (binding.wheel != 0) return binding.wheel > 0 ? kWheelUp : kWheelDown;
    return SDL_GetScancodeName(binding.scancode);
}

std::string KeyBindings::DisplayName(const Binding& binding) {
    if (binding.mouseButton != 0 || binding.wheel != 0) return InputName(binding);
    // The key's label on this layout (SDL knows it once its video has started).
    const char* label = SDL_GetKeyName(SDL_GetKeyFromScancode(binding.scancode));
    // SDL returns an empty string for a key without a label, so the US name stands in.
    return label && *label ? label : InputName(binding);
}

std::vector<KeyBindings::Binding> KeyBindings::BindingsOf(const std::string& button) const {
    std::vector<Binding> out;
    for (const Binding& b : bindings_)
        if (b.button == button) out.push_back(b);
    return out;
}

std::vector<std::string> KeyBindings::InputsOf(const std::string& button) const {
    std::vector<std::string> out;
    for (const Binding& b : bindings_)
        if (b.button == button) out.push_back(DisplayName(b));
    return out;
}

// Starting j after i reports each pair once and never pairs an entry with itself. Three buttons on
// one input give three conflicts; one button listing the same input twice gives none.
std::vector<KeyBindings::Conflict> KeyBindings::Conflicts() const {
    std::vector<Conflict> out;
    for (size_t i = 0; i < bindings_.size(); ++i)
        for (size_t j = i + 1; j < bindings_.size(); ++j) {
            const Binding& a = bindings_[i];
            const Binding& b = bindings_[j];
            if (a.button != b.button && a.SameInput(b)) out.push_back({DisplayName(a), a.button, b.button});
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
        // The inputs are gathered first and applied together, so one bad name leaves the button as
        // it was: a list of "Z" and an unknown name changes nothing, not even Z.
        std::vector<Binding> parsed;
        bool ok = true;
        for (const auto& input : inputs) {
            Binding b{button};
            if (!input.is_string() || !ParseInput(input.get<std::string>(), b)) {
                warnings.push_back(where + ": " + input.dump() +
                                   " is not a key or mouse button name; keeping its default keys");
                ok = false;
                break;
            }
            parsed.push_back(b);
        }
        // An empty list also counts as good and removes every input of the button, which then
        // drops out of Buttons().
        if (ok) k.Replace(button, std::move(parsed));
    }
}
