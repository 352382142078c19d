#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EnabledRegistry.h"
#include "platform/engine/Material.h"

class Animation;
struct SkinnedModel;

// Draws a skinned model (a character) posed by the clips the Animation on its own object
// plays: each playing state of that component turns the joints by the model's clip of the
// same name, at the state's time and weight. Clips of layer 0 and below make the base pose
// (states of one layer blended by weight; a higher layer replaces a lower one on the joints
// its clip turns, by its weight), clips of layer 1 and above add their turns on top (a
// flinch over a walk). Where the base clips weigh less than one (a shot played once has
// ended, nothing started yet) the model's "idle" clip fills in, so a character never shows
// the bare bind pose while it has one.
class SkinnedMeshRenderer : public Component {
public:
    static constexpr const char* kFallbackClip = "idle";

    std::shared_ptr<SkinnedModel> model;
    Material material;  // the texture and a tint
    bool castShadows = true;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~SkinnedMeshRenderer() override;
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    // Writes one matrix per joint of the model into `out` (which must hold that many):
    // model space at rest to world space in the current pose.
    void ComputeSkin(Mat4* out) const;
    // The joints' local rotations of the current pose (tests and the skin above).
    void ComputePose(Quat* rotations, Vec3* translations) const;
    // A sphere round the character in any pose, standing or lying: centre and radius.
    std::pair<Vec3, float> WorldBounds() const;

    static const std::vector<SkinnedMeshRenderer*>& AllEnabled();

private:
    const Animation* Clips() const;
    // The model's clip for each of the Animation's states, found once per state list.
    const std::vector<int>& ClipOfState(const Animation& animation) const;

    EnabledRegistry<SkinnedMeshRenderer>::Handle registration_;
    mutable std::vector<int> clipOfState_;
    mutable const void* clipOfStateFor_ = nullptr;  // the state list they were found for
};
