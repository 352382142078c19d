/*
 * Holds the data side of the state machine: it lists the fields for a visitor, checks that names
 * used by transitions and the default state exist, and turns names into list indexes. The parts
 * refer to each other by name, so renaming a state or parameter means changing each place that
 * mentions it.
 */
#include "platform/anim/AnimatorController.h"

#include <string_view>
#include <unordered_set>

#include "platform/content/AssetRegistry.h"
#include "platform/content/ContentReport.h"

SNIPER_ASSET(AnimatorController)

void AnimatorController::Parameter::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("defaultValue", defaultValue);
}

void AnimatorController::State::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("wrapMode", wrapMode);
    v.Field("speed", speed);
    v.Field("interruptible", interruptible);
}

void AnimatorController::Condition::Fields(FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("mode", mode);
    v.Field("threshold", threshold);
}

void AnimatorController::Transition::Fields(FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    v.Field("conditions", conditions);
    v.Field("duration", duration);
    v.Field("exitTime", exitTime);
}

void AnimatorController::Fields(FieldVisitor& v) {
    v.Field("defaultState", defaultState);
    v.Field("parameters", parameters);
    v.Field("states", states);
    v.Field("transitions", transitions);
}

// Reports each bad name and carries on, so one pass finds them all. Problems carry a path such as
// transitions[2].conditions[0].parameter.
void AnimatorController::Check(const FieldProblem& problem) const {
    // The views point into this asset's own strings, which stay unchanged while the check runs.
    std::unordered_set<std::string_view> stateNames, parameterNames;
    for (const State& s : states) stateNames.insert(s.name);
    for (const Parameter& p : parameters) parameterNames.insert(p.name);
    auto state = [&](const std::string& field, const std::string& name) {
        if (!stateNames.count(name))
            problem(field, "no state " + ContentReport::Quote(name) + " in \"states\"");
    };
    if (!defaultState.empty()) state("defaultState", defaultState);
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        const std::string at = "transitions[" + std::to_string(i) + "]";
        if (!t.from.empty()) state(at + ".from", t.from);  // empty: from any state
        // Checked even when empty, since a transition needs a target, while an empty source has a
        // meaning.
        state(at + ".to", t.to);
        for (size_t j = 0; j < t.conditions.size(); ++j)
            if (!parameterNames.count(t.conditions[j].parameter))
                problem(
                    at + ".conditions[" + std::to_string(j) + "].parameter",
                    "no parameter " + ContentReport::Quote(t.conditions[j].parameter) + " in \"parameters\"");
    }
}

// Returns the first match when names repeat, and -1 when there is none; callers must test for that
// before indexing.
int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Animator uses this index for its stored values too, which it builds in the same order as this
// list.
int AnimatorController::ParameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}
