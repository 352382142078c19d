/*
 * Poses a character from the states its Animation plays and turns that pose into one matrix per
 * joint. ComputeSkin gets local rotations and translations from ComputePose, then chains them from
 * parent to child into world space. ComputePose starts from the rest pose, lays the fallback clip
 * over it, then applies the states layer by layer. Both dereference the model, so it must be set
 * before either is called. Renderers put themselves in one static list in OnEnable and leave it in
 * OnDisable, and AllEnabled exposes that list.
 */
#include "platform/anim/SkinnedMeshRenderer.h"

#include <algorithm>
#include <array>

#include "platform/anim/Animation.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

SNIPER_COMPONENT(SkinnedMeshRenderer)

namespace {
EnabledRegistry<SkinnedMeshRenderer>& Registry() {
    static EnabledRegistry<SkinnedMeshRenderer> registry;
    return registry;
}

// Channel values are stored as x, y, z, w, while the quaternion constructor takes w first.
Quat ToQuat(Vec4 v) { return Quat(v.w, v.x, v.y, v.z); }

// Moves `q` toward `to` by `f` (0..1), the short way round.
Quat Toward(Quat q, Quat to, float f) {
    // q and -q are the same turn, so one end is negated when the two lie in opposite halves.
    if (glm::dot(q, to) < 0) to = -to;
    return glm::normalize(glm::lerp(q, to, std::clamp(f, 0.0f, 1.0f)));
}

using Rotations = std::array<Quat, SkinnedModel::kMaxJoints>;
using Translations = std::array<Vec3, SkinnedModel::kMaxJoints>;
}  // namespace

// The registration and the clip lookup are left out: the copy registers in its own OnEnable and
// looks its clips up on first use.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Component(other), model(other.model), material(other.material), castShadows(other.castShadows) {}

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
    v.Field("model", model);
    v.Field("material", material);
    v.Field("castShadows", castShadows);
}

void SkinnedMeshRenderer::OnEnable() { Registry().Add(this, registration_); }
void SkinnedMeshRenderer::OnDisable() { Registry().Remove(registration_); }
// Covers a renderer destroyed without OnDisable, whose pointer would otherwise stay in the list.
SkinnedMeshRenderer::~SkinnedMeshRenderer() { Registry().Remove(registration_); }

const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::AllEnabled() { return Registry().Items(); }

const Animation* SkinnedMeshRenderer::Clips() const { return gameObject()->GetComponent<Animation>(); }

const std::vector<int>& SkinnedMeshRenderer::ClipOfState(const Animation& animation) const {
    const auto& states = animation.States();
    // The names are looked up again when the states' storage or number has changed. The address is
    // only compared, never read through. A state with no clip of its name gets -1, which
    // ComputePose skips.
    if (clipOfStateFor_ != states.data() || clipOfState_.size() != states.size()) {
        clipOfState_.clear();
        for (const AnimationState& s : states) clipOfState_.push_back(model->ClipIndex(s.name()));
        clipOfStateFor_ = states.data();
    }
    return clipOfState_;
}

// Both arrays need room for every joint of the model.
void SkinnedMeshRenderer::ComputePose(Quat* rot, Vec3* pos) const {
    const SkinnedModel& m = *model;
    const size_t joints = m.joints.size();
    for (size_t j = 0; j < joints; ++j) {
        rot[j] = m.joints[j].rotation;
        pos[j] = m.joints[j].translation;
    }
    // Overwrites only what the clip has a channel for; a joint it leaves alone keeps the values
    // passed in.
    auto sample = [&](const SkinnedModel::Clip& clip, float time, size_t j, Quat& q, Vec3& p) {
        if (const int c = clip.rotationOf[j]; c >= 0)
            q = ToQuat(clip.channels[static_cast<size_t>(c)].Sample(time));
        if (const int c = clip.translationOf[j]; c >= 0)
            p = Vec3(clip.channels[static_cast<size_t>(c)].Sample(time));
    };
    const Animation* animation = Clips();
    const auto* states = animation ? &animation->States() : nullptr;
    const std::vector<int>* clipOf = animation ? &ClipOfState(*animation) : nullptr;

    // The fallback pose under everything.
    if (const int idle = m.ClipIndex(kFallbackClip); idle >= 0) {
        float time = 0;
        if (states)
            for (size_t s = 0; s < states->size(); ++s)
                if ((*clipOf)[s] == idle) time = (*states)[s].time;
        for (size_t j = 0; j < joints; ++j)
            sample(m.clips[static_cast<size_t>(idle)], time, j, rot[j], pos[j]);
    }
    if (!states) return;

    // Layers from the lowest: base layers replace, upper layers add.
    int layer = INT32_MIN;
    // Each pass picks the lowest playing layer above the last one done. States on layers 0, 0 and
    // 2 give a pass for 0, a pass for 2, then the end.
    while (true) {
        int next = INT32_MAX;
        for (size_t s = 0; s < states->size(); ++s) {
            const AnimationState& st = (*states)[s];
            if (st.enabled && st.weight > 0 && (*clipOf)[s] >= 0 && st.layer > layer)
                next = std::min(next, st.layer);
        }
        if (next == INT32_MAX) break;
        layer = next;
        // Weights are summed per joint because two clips of one layer may turn different joints.
        std::array<Vec4, SkinnedModel::kMaxJoints> sumR{};
        Translations sumT{};
        std::array<float, SkinnedModel::kMaxJoints> weightR{}, weightT{};
        for (size_t s = 0; s < states->size(); ++s) {
            const AnimationState& st = (*states)[s];
            if (!st.enabled || st.weight <= 0 || (*clipOf)[s] < 0 || st.layer != layer) continue;
            const SkinnedModel::Clip& clip = m.clips[static_cast<size_t>((*clipOf)[s])];
            // A clip may be shorter or longer than the state says: play it over the state's length.
            const float time = st.length > 0 ? st.normalizedTime() * clip.length : clip.length;
            for (size_t j = 0; j < joints; ++j) {
                Quat q = rot[j];
                Vec3 p = pos[j];
                const bool turns = clip.rotationOf[j] >= 0, moves = clip.translationOf[j] >= 0;
                if (!turns && !moves) continue;
                sample(clip, time, j, q, p);
                if (layer >= 1) {
                    // The clip's turn away from the rest pose, scaled by weight, goes on top of
                    // the current rotation: 40 degrees at weight 0.5 adds 20.
                    if (turns)
                        rot[j] = Toward(Quat(1, 0, 0, 0), q * glm::inverse(m.joints[j].rotation), st.weight) *
                                 rot[j];
                    if (moves) pos[j] += (p - m.joints[j].translation) * st.weight;
                    continue;
                }
                if (turns) {
                    Vec4 v(q.x, q.y, q.z, q.w);
                    // Flipped to agree with the running sum, or two equal turns of opposite sign
                    // would cancel out.
                    if (glm::dot(sumR[j], v) < 0) v = -v;
                    sumR[j] += v * st.weight;
                    weightR[j] += st.weight;
                }
                if (moves) {
                    sumT[j] += p * st.weight;
                    weightT[j] += st.weight;
                }
            }
        }
        if (layer >= 1) continue;
        for (size_t j = 0; j < joints; ++j) {
            // The average covers the lower layers by the total weight, capped at 1. Translations
            // of 1 at weight 0.5 and 4 at weight 0.25 sum to 1.5; divided by 0.75 that is 2, mixed
            // in at 75%.
            if (weightR[j] > 0) rot[j] = Toward(rot[j], ToQuat(glm::normalize(sumR[j])), weightR[j]);
            if (weightT[j] > 0) pos[j] = glm::mix(pos[j], sumT[j] / weightT[j], std::min(weightT[j], 1.0f));
        }
    }
}

void SkinnedMeshRenderer::ComputeSkin(Mat4* out) const {
    const SkinnedModel& m = *model;
    Rotations rot;
    Translations pos;
    ComputePose(rot.data(), pos.data());
    std::array<Mat4, SkinnedModel::kMaxJoints> global;
    const Mat4& world = transform().localToWorldMatrix();
    // Relies on parents standing before their children, which the loader enforces, so
    // global[parent] is already filled.
    for (size_t j = 0; j < m.joints.size(); ++j) {
        Mat4 local = glm::mat4_cast(rot[j]);
        local[3] = Vec4(pos[j], 1);
        const int parent = m.joints[j].parent;
        global[j] = (parent >= 0 ? global[static_cast<size_t>(parent)] : world) * local;
        out[j] = global[j] * m.joints[j].inverseBind;
    }
}

std::pair<Vec3, float> SkinnedMeshRenderer::WorldBounds() const {
    const Mat4& world = transform().localToWorldMatrix();
    const float scale =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    // About the feet, reaching the top of the standing model: covers it lying in any direction.
    const float reach = model ? glm::length(model->boundsCentre) + model->boundsRadius : 1;
    // A bounds centre 0.9 from the origin with radius 1.0 reaches 1.9; under a scale of 2 the
    // sphere's radius is 3.8.
    return {Vec3(world[3]), reach * scale};
}
