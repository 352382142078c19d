#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"

// Runs an AnimatorController on game time: parameters set by code choose the state
// through the controller's transitions, which are checked once per frame in the
// animator's update (so a change made during a frame shows by the next update).
//
// Normalised time of a state: 1 = played through once. A looping state keeps counting
// (2.5 = two and a half loops); a state played once stops at 1.
class Animator : public Component {
public:
    Asset<AnimatorController> controller;
    float speed = 1;  // multiplies every state's playback

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;
    // Installs a controller made in code and restarts at its default state.
    void SetController(std::shared_ptr<AnimatorController> c);

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Jumps to a state at once (no fade). Unknown states are reported and ignored.
    void Play(const std::string& state, float normalizedTime = 0);
    void CrossFade(const std::string& state, float duration);

    // Empty while there is no controller or no states.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    // Controllers have one layer; `layer` must be 0.
    float GetCurrentStateNormalizedTime(int layer) const;
    bool IsInTransition() const { return previous_.state >= 0; }
    // Weight of the current state while a transition blends it in; 1 otherwise.
    float CurrentStateWeight() const;

private:
    struct Playing {
        int state = -1;
        float normalizedTime = 0;
    };
    void Reset();
    void Validate();
    void Advance(Playing& p, float dt) const;
    void EnterState(int state, float duration, float normalizedTime);
    bool TryTransitions();
    bool ConditionHolds(const AnimatorController::Condition& c) const;
    int ParamOrWarn(const std::string& name) const;
    void WarnOnce(const std::string& what) const;

    Playing current_;
    Playing previous_;  // state blending out during a transition; state -1 when none
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    std::vector<double> values_;  // by parameter index; bools and triggers as 0 / 1
    mutable std::vector<std::string> warned_;
};
