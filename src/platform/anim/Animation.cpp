/*
 * Plays named clips by keeping one AnimationState per clip name and turning posed parts by the
 * weighted sum of their swings. Each state is built from the clip set, then the inherited clips,
 * then the own clips, so later sources win. States point into those clip lists, and pose bindings
 * index the states, so whatever changes a list must also renew what refers to it. Each update
 * advances the states first and then applies the poses, binding the parts again if a clip was
 * inserted since.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cstdint>

#include "platform/content/AssetRegistry.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"

SNIPER_COMPONENT(Animation)
SNIPER_ASSET(AnimationClipSet)

Animation::Animation(const Animation& other)
    : Component(other),
      clipSet(other.clipSet),
      playOnStart(other.playOnStart),
      inherited_(other.ClipsForCopies()) {}

// With no own clips the inherited pointer is passed on as it is, so copies of copies share one
// list. Otherwise inherited clips go first and own clips after them, which lets an own clip win
// when a copy inserts them in order.
std::shared_ptr<const std::vector<AnimationClip>> Animation::ClipsForCopies() const {
    if (clips.empty()) return inherited_;
    if (!forCopies_) {
        auto all = std::make_shared<std::vector<AnimationClip>>();
        if (inherited_) *all = *inherited_;
        all->insert(all->end(), clips.begin(), clips.end());
        forCopies_ = std::move(all);
    }
    return forCopies_;
}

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
    // Set before inserting, so the lists are read once; later additions must go through AddClip to
    // get a state.
    statesBuilt_ = true;
    if (clipSet)
        for (const AnimationClip& c : clipSet->clips) Insert(c);
    if (inherited_)
        for (const AnimationClip& c : *inherited_) Insert(c);
    for (const AnimationClip& c : clips) Insert(c);
}

void Animation::AddClip(const AnimationClip& clip) {
    EnsureStates();
    // Copies made earlier hold their own reference to the old list, so dropping it here leaves
    // their states' clip pointers valid.
    forCopies_.reset();  // later copies take the new clip too
    // Searched from the back because, among own clips of one name, the last one inserted is the
    // one the state points at.
    auto own = std::find_if(clips.rbegin(), clips.rend(),
                            [&](const AnimationClip& c) { return c.name == clip.name; });
    if (own != clips.rend()) {
        *own = clip;
        Insert(*own);
        return;
    }
    // Taken before push_back, which may move the whole list and leave the states' pointers to own
    // clips dangling.
    const AnimationClip* oldBegin = clips.data();
    const size_t count = clips.size();
    clips.push_back(clip);
    RebindOwnClips(oldBegin, count);
    Insert(clips.back());
}

// After the own list grew: states of own clips point at their new place. The old place is
// only compared, never read.
void Animation::RebindOwnClips(const AnimationClip* oldBegin, size_t count) {
    // Compares addresses as integers, since the old storage may be gone. A state whose clip lay
    // one element past oldBegin gets clips[1]; states of set or inherited clips fall outside the
    // range and stay as they are.
    const auto old = reinterpret_cast<std::uintptr_t>(oldBegin);
    for (AnimationState& s : states_) {
        const auto at = reinterpret_cast<std::uintptr_t>(s.clip());
        if (at >= old && at < old + count * sizeof(AnimationClip))
            s.Rebind(clips[(at - old) / sizeof(AnimationClip)]);
    }
}

void Animation::Insert(const AnimationClip& clip) const {
    if (clip.length <= 0)
        Log::Warning("Animation on '" + gameObject()->name + "': clip '" + clip.name +
                     "' has no positive length; it will end as soon as it starts.");
    // Bindings hold state and track indexes, which a new or replaced clip can make wrong.
    posesBound_ = false;
    for (AnimationState& s : states_)
        if (s.name() == clip.name) {
            // Replaced in place, so the state keeps its index but starts over, stopped and at time
            // 0.
            s = AnimationState(clip);
            return;
        }
    states_.emplace_back(clip);
}

void Animation::OnUpdate() {
    const float dt = Time::deltaTime();
    for (AnimationState& s : states_) s.Advance(dt);
    ApplyPoses();
}

// A part keeps the rotation it had when first bound as its rest, so binding again after
// a clip is added does not take a swung pose for the rest.
void Animation::BindPoses() {
    EnsureStates();
    posesBound_ = true;
    poseBindings_.clear();
    for (size_t s = 0; s < states_.size(); ++s)
        for (size_t t = 0; t < states_[s].poses().size(); ++t) {
            // The path is looked up from this object's transform; a track whose part is not found
            // gets no binding, and the clip's other tracks still work.
            const std::string& path = states_[s].poses()[t].part;
            Transform* part = transform().Find(path);
            if (!part) {
                Log::Warning("Animation on '" + gameObject()->name + "': clip '" + states_[s].name() +
                             "' swings '" + path + "', which is not below it.");
                continue;
            }
            // Clips that swing the same part share one entry, so their swings add up in one slot.
            auto known = std::find_if(posedParts_.begin(), posedParts_.end(),
                                      [part](const PosedPart& p) { return p.transform == part; });
            if (known == posedParts_.end()) {
                posedParts_.push_back({part, part->localRotation()});
                known = posedParts_.end() - 1;
            }
            poseBindings_.push_back({static_cast<size_t>(known - posedParts_.begin()), s, t});
        }
    // One slot per posed part, in the same order, because ApplyPoses uses one index for both
    // lists.
    swings_.assign(posedParts_.size(), Vec3(0));
}

void Animation::ApplyPoses() {
    if (!posesBound_) BindPoses();
    if (poseBindings_.empty()) return;
    // Cleared each frame, so a part that no playing clip swings gets a zero swing and returns to
    // its rest. With weights 0.25 and 0.75 and swings of 40 and 20 about one axis, the part turns
    // by 10 + 15 = 25.
    std::fill(swings_.begin(), swings_.end(), Vec3(0));
    for (const PoseBinding& b : poseBindings_) {
        const AnimationState& s = states_[b.state];
        if (s.enabled && s.weight > 0)
            swings_[b.part] +=
                s.weight * s.poses()[b.track].Sample(s.normalizedTime(), s.wrapMode == WrapMode::Loop);
    }
    for (size_t i = 0; i < posedParts_.size(); ++i)
        posedParts_[i].transform->SetLocalRotation(posedParts_[i].rest * Math::Euler(swings_[i]));
}

// The pointer leads into states_, so it lasts only until a clip is added.
const AnimationState* Animation::Find(const std::string& name) const {
    EnsureStates();
    for (const AnimationState& s : states_)
        if (s.name() == name) return &s;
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
    // The target is left out because stopping would rewind it, and a clip already playing must
    // keep its time.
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
    // A clip still playing, even one fading out, carries on from its present time and weight.
    // Otherwise the weight must be 0 before FadeTo, which works out its rate from the current
    // weight.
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

// Uses Find, so asking about an unknown name logs nothing. A clip fading out counts as playing
// until its weight reaches 0.
bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    EnsureStates();
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

// Changes the states, not the clips: a clip added or replaced later starts with its own authored
// mode.
void Animation::SetWrapMode(WrapMode mode) {
    EnsureStates();
    for (AnimationState& s : states_) s.wrapMode = mode;
}

float Animation::ClipLength(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s ? s->length : 0;
}
