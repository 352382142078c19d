#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClipSet.h"
#include "platform/anim/AnimationState.h"
#include "platform/engine/Component.h"

// Clip player: plays named clips on game time, one main clip per layer, with
// cross-fades between them. Clips with poses swing the named parts below this object:
// each part turns by the weighted sum of the swings of the clips playing (so a fade blends
// poses, and a clip of another layer, such as a flinch, adds to the main one), and rests
// at its own rotation when none plays. Clips come from a shared clip set asset and/or the
// component's own list (an own clip replaces a set clip of the same name). The clips are
// authored data, there from the moment the fields are: a parent whose set-up runs before
// this component is created (parents come to life before their children) finds them,
// and what it changes on them is kept.
class Animation : public Component {
public:
    Animation() = default;
    // A copy (a spawned character) takes the authored fields; its states and pose bindings
    // are its own, built when first needed. The original's clips are shared with its
    // copies rather than copied (a wave spawns hundreds of copies of one template): a
    // copy's `clips` holds only what AddClip adds to it.
    Animation(const Animation& other);

    Asset<AnimationClipSet> clipSet;
    std::vector<AnimationClip> clips;  // authored; add at run time with AddClip
    std::string playOnStart;           // clip started when the component is created; empty: none

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnUpdate() override;

    // Adds (or replaces) a clip at run time, to the component's own clips. Invalidates
    // AnimationState pointers.
    void AddClip(const AnimationClip& clip);
    // The clip's state, or null when no clip has that name.
    AnimationState* State(const std::string& name);
    const std::vector<AnimationState>& States() const {
        EnsureStates();
        return states_;
    }

    // Plays the clip at full weight and stops every other clip of its layer. A clip
    // already playing keeps its time. Returns false for an unknown clip.
    bool Play(const std::string& name);
    // Fades the clip in over `fadeLength` seconds (starting it from 0 if it was not
    // playing) and fades out every other clip of its layer.
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Stops and rewinds every clip, or one clip.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // Sets the wrap mode of every clip.
    void SetWrapMode(WrapMode mode);
    // Length in seconds, 0 for an unknown clip.
    float ClipLength(const std::string& name) const;

private:
    // Where each pose track of each clip acts: the part it turns, found once.
    struct PoseBinding {
        size_t part, state, track;
    };
    struct PosedPart {
        Transform* transform;
        Quat rest;
    };
    void BindPoses();
    void ApplyPoses();

    void EnsureStates() const;
    void Insert(const AnimationClip& clip) const;
    void RebindOwnClips(const AnimationClip* oldBegin, size_t count);
    // The clips a copy inherits: those this component inherited and its own, made into one
    // shared list the first time it is copied (templates are copied after they are loaded).
    std::shared_ptr<const std::vector<AnimationClip>> ClipsForCopies() const;

    std::shared_ptr<const std::vector<AnimationClip>> inherited_;  // from the original
    mutable std::shared_ptr<const std::vector<AnimationClip>> forCopies_;
    const AnimationState* Find(const std::string& name) const;
    AnimationState* FindOrWarn(const std::string& name);

    // Built from the fields at first use; mutable so a const query can be the first.
    mutable std::vector<AnimationState> states_;
    mutable bool statesBuilt_ = false;
    std::vector<std::string> warned_;  // unknown names already reported, so logs do not flood
    std::vector<PosedPart> posedParts_;
    std::vector<PoseBinding> poseBindings_;
    std::vector<Vec3> swings_;  // per posed part, reused every frame
    mutable bool posesBound_ = false;
};
