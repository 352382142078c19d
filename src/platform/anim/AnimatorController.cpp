#include "platform/anim/AnimatorController.h"

#include "platform/content/AssetRegistry.h"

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

int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}
