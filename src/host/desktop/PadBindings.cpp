/*
 * Holds one controller input for each of a fixed set of actions and translates inputs to and from
 * saved names and SDL events. One table of names serves both directions: FromOptions starts from
 * the defaults and overwrites the entries whose names Parse finds, while FromEvent drops any input
 * that Name cannot find. Two actions may end up on the same input; nothing here prevents it, and
 * Shared reports it.
 */
#include "host/desktop/PadBindings.h"

#include <algorithm>

namespace {
// Both lookups stop at the first match, so names and inputs must each stay unique. An input
// missing here can be neither loaded nor picked by the player. Trigger rows spell out an invalid
// button because equality compares both fields.
constexpr struct {
    const char* name;
    PadBindings::Input input;
} kInputs[] = {
    {"A", {SDL_CONTROLLER_BUTTON_A}},
    {"X", {SDL_CONTROLLER_BUTTON_X}},
    {"Y", {SDL_CONTROLLER_BUTTON_Y}},
    {"Back", {SDL_CONTROLLER_BUTTON_BACK}},
    {"Left Stick", {SDL_CONTROLLER_BUTTON_LEFTSTICK}},
    {"Right Stick", {SDL_CONTROLLER_BUTTON_RIGHTSTICK}},
    {"Left Shoulder", {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}},
    {"Right Shoulder", {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
    {"D-pad Up", {SDL_CONTROLLER_BUTTON_DPAD_UP}},
    {"D-pad Down", {SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
    {"D-pad Left", {SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
    {"D-pad Right", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
    {"Left Trigger", {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT}},
    {"Right Trigger", {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}},
};
}  // namespace

PadBindings PadBindings::Defaults() {
    PadBindings p;
    p.bindings_ = {{"Fire", {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}},
                   {"Zoom", {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT}},
                   {"HoldBreath", {SDL_CONTROLLER_BUTTON_LEFTSTICK}},
                   {"Reload", {SDL_CONTROLLER_BUTTON_X}},
                   {"GunChange", {SDL_CONTROLLER_BUTTON_Y}},
                   {"ToggleCamera", {SDL_CONTROLLER_BUTTON_RIGHTSTICK}}};
    return p;
}

PadBindings PadBindings::FromOptions(const nlohmann::json* table, const std::string& source,
                                     std::vector<std::string>& warnings) {
    PadBindings p = Defaults();
    if (!table || !table->is_object()) return p;
    // The table can move an action but not add one: names are matched exactly against the defaults
    // already in the list.
    for (const auto& [action, name] : table->items()) {
        auto at = std::find_if(p.bindings_.begin(), p.bindings_.end(),
                               [&](const Binding& b) { return b.action == action; });
        // Parse turns "" into none and succeeds, so an empty name unbinds the action. The string
        // test must come first, as get would throw on a number.
        Input input;
        if (at == p.bindings_.end())
            warnings.push_back(source + "." + action +
                               ": not an action a controller button can take; ignored");
        else if (!name.is_string() || !Parse(name.get<std::string>(), input))
            warnings.push_back(source + "." + action + ": " + name.dump() +
                               " is not a controller button or trigger name; keeping its default");
        else
            at->input = input;
    }
    return p;
}

PadBindings::Input PadBindings::InputOf(const std::string& action) const {
    for (const Binding& b : bindings_)
        if (b.action == action) return b.input;
    return {};
}

std::string PadBindings::Name(Input input) {
    for (const auto& i : kInputs)
        if (i.input == input) return i.name;
    return "";
}

// Case counts ("x" is not "X"), and `out` is left untouched on failure.
bool PadBindings::Parse(const std::string& name, Input& out) {
    if (name.empty()) {
        out = {};
        return true;
    }
    for (const auto& i : kInputs)
        if (name == i.name) {
            out = i.input;
            return true;
        }
    return false;
}

PadBindings::Input PadBindings::FromEvent(const SDL_Event& event) {
    Input input;
    // A trigger at 16384 gives just over 0.5 and counts; 16383 falls just short. A stick pushed
    // that far also passes this test, and the name lookup below rejects its axis.
    if (event.type == SDL_CONTROLLERBUTTONDOWN)
        input.button = event.cbutton.button;
    else if (event.type == SDL_CONTROLLERAXISMOTION &&
             static_cast<float>(event.caxis.value) / 32767.0f >= kTriggerDown)
        input.trigger = event.caxis.axis;
    // Only what the player may bind: B, Start and the sticks' tilts are not.
    return Name(input).empty() ? Input{} : input;
}

bool PadBindings::Shared(const std::string& action) const {
    // The count includes the action itself, hence more than one. Unbound actions never clash with
    // each other, and an unknown action reads as unbound.
    const Input mine = InputOf(action);
    return !mine.None() && std::count_if(bindings_.begin(), bindings_.end(),
                                         [&](const Binding& b) { return b.input == mine; }) > 1;
}
