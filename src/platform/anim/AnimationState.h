#pragma once
#include <string>

#include "platform/anim/AnimationClip.h"

// The playback state of one clip inside an Animation component. Settings (wrapMode,
// layer, speed) may be changed at any time; they take effect on the next update.
class AnimationState {
public:
    // The state reads the clip's name and poses where the clip is kept (the clip set, or the
    // component's own list): a character's states then cost a few numbers each.
    explicit AnimationState(const AnimationClip& clip)
        : length(clip.length), wrapMode(clip.wrapMode), layer(clip.layer), speed(clip.speed), clip_(&clip) {}

    const std::string& name() const { return clip_->name; }
    const std::vector<PoseTrack>& poses() const { return clip_->poses; }
    const AnimationClip* clip() const { return clip_; }
    // Points the state at the same clip where it is kept now (its list was reallocated).
    void Rebind(const AnimationClip& clip) { clip_ = &clip; }

    float length;
    WrapMode wrapMode;
    int32_t layer;
    float speed;

    float time = 0;    // seconds into the clip, in [0, length]
    float weight = 0;  // 0..1; moves toward its goal during a cross-fade
    bool enabled = false;

    // Fraction of the clip played, in [0, 1] (a looping clip wraps back to 0).
    float normalizedTime() const { return length > 0 ? time / length : 1.0f; }
    bool fading() const { return fadeRate_ > 0; }

    // Plays from the current time at full weight, with no fade.
    void Start();
    // Stops and rewinds.
    void Stop();
    // Moves the weight to `goal` over `seconds` (at once when seconds <= 0); a fade to 0
    // stops the clip when it gets there.
    void FadeTo(float goal, float seconds);
    // Advances by a game-time step: time, wrap or end, and the fade.
    void Advance(float dt);

private:
    float weightGoal_ = 0;
    float fadeRate_ = 0;  // weight units per second; 0 when not fading
    const AnimationClip* clip_;
};
