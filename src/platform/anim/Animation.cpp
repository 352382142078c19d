#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/content/AssetRegistry.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

SNIPER_COMPONENT(Animation)
SNIPER_ASSET(AnimationClipSet)

void Animation::Fields(FieldVisitor& v) {
    v.Field("clipSet", clipSet);
    v.Field("clips", clips);
    v.Field("playOnStart", playOnStart);
}

void Animation::OnCreate() {
    EnsureStates();
    if (!playOnStart.empty()) Play(playOnStart);
}

void Animation::EnsureStates() const {
    if (statesBuilt_) return;
    statesBuilt_ = true;
    if (clipSet)
        for (const AnimationClip& c : clipSet->clips) Insert(c);
    for (const AnimationClip& c : clips) Insert(c);
}

void Animation::AddClip(const AnimationClip& clip) {
    EnsureStates();
    Insert(clip);
}

void Animation::Insert(const AnimationClip& clip) const {
    if (clip.length <= 0)
        Log::Warning("Animation on '" + gameObject()->name + "': clip '" + clip.name +
                     "' has no positive length; it will end as soon as it starts.");
    for (AnimationState& s : states_)
        if (s.name == clip.name) {
            s = AnimationState(clip);
            return;
        }
    states_.emplace_back(clip);
}

void Animation::OnUpdate() {
    const float dt = Time::deltaTime();
    for (AnimationState& s : states_) s.Advance(dt);
}

const AnimationState* Animation::Find(const std::string& name) const {
    EnsureStates();
    for (const AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationState* Animation::State(const std::string& name) { return const_cast<AnimationState*>(Find(name)); }

AnimationState* Animation::FindOrWarn(const std::string& name) {
    AnimationState* s = State(name);
    if (!s && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        Log::Warning("Animation on '" + gameObject()->name + "' has no clip '" + name +
                     "': add it to its clips or clip set.");
    }
    return s;
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = FindOrWarn(name);
    if (!target) return false;
    for (AnimationState& s : states_)
        if (&s != target && s.layer == target->layer) s.Stop();
    target->Start();
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* target = FindOrWarn(name);
    if (!target) return;
    for (AnimationState& s : states_)
        if (&s != target && s.layer == target->layer && s.enabled) s.FadeTo(0, fadeLength);
    if (!target->enabled) {
        target->time = 0;
        target->weight = 0;
        target->enabled = true;
    }
    target->FadeTo(1, fadeLength);
}

void Animation::Stop() {
    EnsureStates();
    for (AnimationState& s : states_) s.Stop();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = FindOrWarn(name)) s->Stop();
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    EnsureStates();
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::SetWrapMode(WrapMode mode) {
    EnsureStates();
    for (AnimationState& s : states_) s.wrapMode = mode;
}

float Animation::ClipLength(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s ? s->length : 0;
}
