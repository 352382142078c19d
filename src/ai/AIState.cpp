/*
 * Sums up a character's flags as a single state and explains each change for the trace.
 * CurrentState derives the state afresh, UpdateState compares it with state_, and ChangeState
 * writes the trace line before storing the new one. StateReason works out the cause afterwards
 * from the two states, the pursuit time and what was seen or heard. The code here only observes:
 * it changes nothing but state_ and beforeHit_.
 */
#include <cstdio>
#include <iterator>
#include <string>

#include "ai/AI.h"
#include "ai/AITrace.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/math/Math.h"

namespace {
constexpr const char* kStateNames[] = {"spawn",  "watch", "follow", "patrol", "hunt", "chase",
                                       "search", "shoot", "attack", "hit",    "dead", "idle"};
// Catches a state added without a name, but not names out of order: they must follow the enum.
static_assert(std::size(kStateNames) == static_cast<size_t>(AI::State::Idle) + 1);

bool InEngagement(AI::State s) {
    using S = AI::State;
    return s == S::Hunt || s == S::Chase || s == S::Search || s == S::Shoot || s == S::Attack;
}

std::string Metres(float distance) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f m", distance);
    return text;
}
}  // namespace

const char* AI::StateName(State state) { return kStateNames[static_cast<size_t>(state)]; }

// The first match wins: death hides a hit, a hit hides a running shot cycle, and engagement hides
// the routine behaviour.
AI::State AI::CurrentState() const {
    if (HealthComponent && HealthComponent->dead()) return State::Dead;
    if (Time::time() < attackedTime + kFlinchTime) return State::Hit;
    if (!attackFinished) return huntPlayer ? State::Attack : State::Shoot;  // a shot cycle runs
    if (engaging_) {
        if (!target || !targetVisible) return huntPlayer ? State::Hunt : State::Search;
        // As AttackTarget measures it: within shootRange the character stands and aims.
        const Vec3 apart = target->transform().position() - myTransform->position();
        // Compares squares, which spares a root: 12 and 16 m apart along two axes gives 400, just
        // within a shootRange of 20.
        if (Math::Dot(apart, apart) <= shootRange * shootRange)
            return huntPlayer ? State::Attack : State::Shoot;
        return huntPlayer ? State::Hunt : State::Chase;
    }
    switch (behaviour_) {
        case Behaviour::Spawn:
            return State::Spawn;
        case Behaviour::Watch:
            return followPlayer ? State::Follow : State::Watch;
        case Behaviour::Patrol:
            return State::Patrol;
        case Behaviour::None:
            break;
    }
    return State::Idle;
}

void AI::UpdateState() {
    const State now = CurrentState();
    if (now != state_) ChangeState(now);
}

void AI::ChangeState(State next) {
    // Tested first, so the reason text is not built while the trace is off.
    if (AITrace::On())
        AITrace::Write(*gameObject(), StateName(state_), StateName(next), StateReason(state_, next));
    // Must come before state_ is overwritten; StateReason uses it to look past the hit.
    if (next == State::Hit) beforeHit_ = state_;
    state_ = next;
}

std::string AI::StateReason(State from, State to) const {
    // A hit counts as an interruption: patrol, hit, shoot is explained as patrol to shoot, while
    // patrol, hit, patrol gets no reason.
    if (from == State::Hit) {
        if (to == beforeHit_) return {};  // back to what the hit cut into
        from = beforeHit_;
    }
    switch (to) {
        case State::Dead:
            return "died";
        case State::Hit:
            return "took a hit";
        case State::Attack:
            return "target in melee range";
        case State::Shoot:
            return from == State::Chase ? "reached a firing position" : SawTarget();
        case State::Chase:
            return from == State::Shoot ? "target out of range" : SawTarget();
        case State::Search:
            // Coming from Shoot or Chase he had the target in view, so sight was lost; from any
            // other state a sound is the likely cause, and HeardTarget returns nothing if there
            // was none.
            return from == State::Shoot || from == State::Chase ? "lost sight" : HeardTarget();
        case State::Hunt:
            if (from != State::Attack) return {};
            return targetVisible ? "target out of reach" : "lost sight";
        case State::Follow:
            return "told to follow";
        case State::Spawn:
            // Leaving Dead for Spawn is not a conversion, so it gets no reason.
            return huntPlayer && from != State::Dead ? "became a hunter" : "";
        case State::Watch:
        case State::Patrol:
        case State::Idle:
            break;
    }
    if (InEngagement(from)) {
        // How AttackTarget ended: a target gone clears the pursuit time, one out of range
        // leaves it running, a search given up lets it run out.
        if (timeout <= 0) return "lost the target";
        return timeout > Time::time() ? "target out of range" : "gave up the search";
    }
    if (from == State::Follow) return "told to stay";
    if (to == State::Idle && from == State::Spawn) return linked_ ? "no navigation mesh" : "no player";
    return {};
}

// targetDistance comes from the last sight test in CanSeeTarget, so it is not measured again.
std::string AI::SawTarget() const {
    if (!target || !targetVisible) return {};
    return "saw " + TargetName() + " at " + Metres(targetDistance);
}

std::string AI::HeardTarget() const {
    if (!target) return {};
    // Measured now, because HearPlayer ends CanSeeTarget before targetDistance is refreshed.
    if (heardPlayer && (TargetIsPlayer() || TargetIsLean()))
        return "heard the player at " + Metres(Math::Distance(EyePoint(), TargetAimPoint()));
    if (heardTarget)
        return "heard " + TargetName() + " shoot at " +
               Metres(Math::Distance(myTransform->position(), target->transform().position()));
    return {};
}

// Needs a target; SawTarget and HeardTarget check it first. The lean object is reported as the
// player.
std::string AI::TargetName() const {
    if (TargetIsPlayer() || TargetIsLean()) return "the player";
    return "'" + target->name + "' #" + std::to_string(target->InstanceId());
}
