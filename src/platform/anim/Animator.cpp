/*
 * Runs the state machine described by a controller: setters store parameter values, and each
 * update moves the playing states forward and then looks for a transition to take. Transitions,
 * Play and CrossFade all change state through EnterState, which also sets up the blend from the
 * outgoing state. Parameter values and the playing states are kept by index into the controller's
 * lists, so Reset must run whenever another controller is installed.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

SNIPER_COMPONENT(Animator)

using Ctrl = AnimatorController;

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("speed", speed);
}

void Animator::OnCreate() {
    Reset();
    Validate();
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller.data = std::move(c);
    Reset();
    Validate();
}

// State -1 is left in place when there is no controller or it has no states, and the other methods
// take that as nothing to play. Triggers start unset whatever their default value says.
void Animator::Reset() {
    values_.clear();
    current_ = {};
    previous_ = {};
    if (!controller) return;
    for (const Ctrl::Parameter& p : controller->parameters)
        values_.push_back(p.type == Ctrl::ParamType::Trigger ? 0.0 : p.defaultValue);
    // An empty or unknown default state falls back to the first in the list.
    int first = controller->defaultState.empty() ? 0 : controller->StateIndex(controller->defaultState);
    if (first < 0) first = 0;
    if (!controller->states.empty()) current_.state = first;
}

// Names that point nowhere are authoring slips; say so once at creation, then ignore them.
void Animator::Validate() {
    if (!controller) return;
    const Ctrl& c = *controller;
    if (!c.defaultState.empty() && c.StateIndex(c.defaultState) < 0)
        WarnOnce("default state '" + c.defaultState + "'");
    for (const Ctrl::Transition& t : c.transitions) {
        if (!t.from.empty() && c.StateIndex(t.from) < 0) WarnOnce("state '" + t.from + "'");
        if (c.StateIndex(t.to) < 0) WarnOnce("state '" + t.to + "'");
        for (const Ctrl::Condition& cond : t.conditions)
            if (c.ParameterIndex(cond.parameter) < 0) WarnOnce("parameter '" + cond.parameter + "'");
    }
}

void Animator::WarnOnce(const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::Warning("Animator on '" + gameObject()->name + "': its controller has no " + what +
                 "; add it to the controller or fix the name.");
}

void Animator::Advance(Playing& p, float dt) const {
    const Ctrl::State& s = controller->states[p.state];
    // A state without length counts as played through, which avoids dividing by zero and lets exit
    // times up to 1 pass at once.
    if (s.length <= 0) {
        p.normalizedTime = 1;
        return;
    }
    // A 0.02 s step at speed 1, in a state of speed 2 and length 0.8, adds 0.02 * 2 / 0.8 = 0.05.
    p.normalizedTime += dt * speed * s.speed / s.length;
    if (s.wrapMode == WrapMode::Once) p.normalizedTime = std::clamp(p.normalizedTime, 0.0f, 1.0f);
}

void Animator::OnUpdate() {
    if (current_.state < 0) return;
    const float dt = Time::deltaTime();
    Advance(current_, dt);
    if (previous_.state >= 0) {
        Advance(previous_, dt);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) previous_ = {};
    }
    // Comes after the time step so exit times see this frame's progress; a state entered here
    // first advances on the next update.
    TryTransitions();
}

// Takes at most one transition per call, the first in the controller's order that passes every
// test, so the order of the list is its priority.
bool Animator::TryTransitions() {
    const Ctrl& c = *controller;
    const Ctrl::State& state = c.states[current_.state];
    // Holds back only transitions from any state; one that names this state as its source can
    // still leave it early.
    const bool heldOneShot = !state.interruptible && current_.normalizedTime < 1;
    for (const Ctrl::Transition& t : c.transitions) {
        const int to = c.StateIndex(t.to);
        if (to < 0) continue;
        // An any-state transition to the current state is skipped, or it would restart that state
        // every frame while its conditions hold.
        if (t.from.empty() ? to == current_.state || heldOneShot : t.from != state.name) continue;
        // Looping states count past 1, so an exit time of 0.9 delays only the first loop: at 1.2
        // it no longer blocks.
        if (t.exitTime > 0 && current_.normalizedTime < t.exitTime) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [&](const Ctrl::Condition& cond) { return ConditionHolds(cond); }))
            continue;
        // Triggers are cleared only once the transition fires, so one that waits for an exit time
        // stays set. The index is valid here because ConditionHolds fails for unknown parameters.
        for (const Ctrl::Condition& cond : t.conditions) {
            const int p = c.ParameterIndex(cond.parameter);
            if (c.parameters[p].type == Ctrl::ParamType::Trigger) values_[p] = 0;
        }
        EnterState(to, t.duration, 0);
        return true;
    }
    return false;
}

// An unknown parameter never holds, which blocks its transition. If and IfNot ignore the
// threshold.
bool Animator::ConditionHolds(const Ctrl::Condition& cond) const {
    const int p = controller->ParameterIndex(cond.parameter);
    if (p < 0) return false;
    const double v = values_[p];
    switch (cond.mode) {
        case Ctrl::ConditionMode::Equals:
            return v == cond.threshold;
        case Ctrl::ConditionMode::NotEqual:
            return v != cond.threshold;
        case Ctrl::ConditionMode::Greater:
            return v > cond.threshold;
        case Ctrl::ConditionMode::Less:
            return v < cond.threshold;
        case Ctrl::ConditionMode::If:
            return v != 0;
        case Ctrl::ConditionMode::IfNot:
            return v == 0;
    }
    return false;
}

// The outgoing state keeps its time and goes on advancing during the blend. Only one is kept: if A
// is fading into B and C is entered with a fade, B becomes the outgoing state and A is dropped at
// once.
void Animator::EnterState(int state, float duration, float normalizedTime) {
    if (duration > 0 && current_.state >= 0) {
        previous_ = current_;
        fadeElapsed_ = 0;
        fadeDuration_ = duration;
    } else {
        previous_ = {};
    }
    current_ = {state, normalizedTime};
}

// Skips the checks made for transitions: it can restart the current state or cut a one-shot short,
// and leaves triggers as they are.
void Animator::Play(const std::string& state, float normalizedTime) {
    const int s = controller ? controller->StateIndex(state) : -1;
    if (s < 0) return WarnOnce("state '" + state + "'");
    EnterState(s, 0, normalizedTime);
}

void Animator::CrossFade(const std::string& state, float duration) {
    const int s = controller ? controller->StateIndex(state) : -1;
    if (s < 0) return WarnOnce("state '" + state + "'");
    EnterState(s, duration, 0);
}

// Returns -1 for a missing parameter; the setters then do nothing and the getters return 0 or
// false.
int Animator::ParamOrWarn(const std::string& name) const {
    const int p = controller ? controller->ParameterIndex(name) : -1;
    if (p < 0) WarnOnce("parameter '" + name + "'");
    return p;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int p = ParamOrWarn(name); p >= 0) values_[p] = value;
}

int Animator::GetInteger(const std::string& name) const {
    const int p = ParamOrWarn(name);
    // The cast drops the fraction, so a stored 2.7 reads as 2.
    return p >= 0 ? static_cast<int>(values_[p]) : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int p = ParamOrWarn(name); p >= 0) values_[p] = value;
}

float Animator::GetFloat(const std::string& name) const {
    const int p = ParamOrWarn(name);
    return p >= 0 ? static_cast<float>(values_[p]) : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int p = ParamOrWarn(name); p >= 0) values_[p] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    const int p = ParamOrWarn(name);
    return p >= 0 && values_[p] != 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (int p = ParamOrWarn(name); p >= 0) values_[p] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int p = ParamOrWarn(name); p >= 0) values_[p] = 0;
}

const std::string& Animator::CurrentStateName() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return current_.state >= 0 ? controller->states[current_.state].name : none;
}

float Animator::GetCurrentStateNormalizedTime(int layer) const {
    assert(layer == 0 && "animator controllers have a single layer");
    (void)layer;
    return current_.state >= 0 ? current_.normalizedTime : 0.0f;
}

float Animator::CurrentStateWeight() const {
    if (previous_.state < 0 || fadeDuration_ <= 0) return 1;
    // 0.1 s into a 0.4 s fade gives 0.25; the outgoing state holds the rest.
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}
