#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

// The authored state machine an Animator runs (a data asset shared by every character
// of a model). One layer: parameters, states with a length, and transitions that fire
// when their conditions hold, e.g. "from any state, when AnimState equals 2, go to Run".
struct AnimatorController {
    enum class ParamType { Int, Float, Bool, Trigger };
    enum class ConditionMode { Equals, NotEqual, Greater, Less, If, IfNot };

    struct Parameter {
        std::string name;
        ParamType type = ParamType::Int;
        float defaultValue = 0;  // for Bool: non-zero is true; unused for triggers
        void Fields(FieldVisitor& v);
    };
    struct State {
        std::string name;
        float length = 1;  // seconds at speed 1
        WrapMode wrapMode = WrapMode::Loop;
        float speed = 1;
        // False: transitions from any state wait until it has played through once
        // (a one-shot such as an attack is not cut short by a parameter change).
        bool interruptible = true;
        void Fields(FieldVisitor& v);
    };
    // Equals / NotEqual / Greater / Less compare a number with `threshold`; If / IfNot
    // test a bool, or a trigger (which the transition then consumes).
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::Equals;
        float threshold = 0;
        void Fields(FieldVisitor& v);
    };
    struct Transition {
        std::string from;  // empty: from any state (never into the state it is already in)
        std::string to;
        std::vector<Condition> conditions;  // all must hold; none: only the exit time counts
        float duration = 0.1f;              // cross-fade seconds
        // When above 0 the transition also waits until the state's normalised time
        // reaches this value (1 = the state played through once).
        float exitTime = 0;
        void Fields(FieldVisitor& v);
    };

    std::string defaultState;  // empty: the first state
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;

    void Fields(FieldVisitor& v);
    // Every state and parameter a transition or the default state names must exist.
    void Check(const FieldProblem& problem) const;
    // Index of a state or parameter by name, -1 when absent.
    int StateIndex(const std::string& name) const;
    int ParameterIndex(const std::string& name) const;
};

SNIPER_ENUM_NAMES(AnimatorController::ParamType, "Int", "Float", "Bool", "Trigger")
SNIPER_ENUM_NAMES(AnimatorController::ConditionMode, "Equals", "NotEqual", "Greater", "Less", "If", "IfNot")
