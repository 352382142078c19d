#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/engine/GameObject.h"
#include "support/ShippedContent.h"

namespace {

class SkinnedModelTest : public ShippedContent {
protected:
    // A character of the shipped model playing `clip`, its joints' world positions after
    // `seconds` of it.
    std::vector<Vec3> Joints(const char* model, const char* clip, float seconds) {
        std::string error;
        auto loaded = folder.ModelFor(model, error);
        EXPECT_TRUE(loaded) << error;
        if (!loaded) return {};
        GameObject* go = GameObject::Create("Figure");
        auto* anim = go->AddComponent<Animation>();
        const SkinnedModel::Clip& c = loaded->clips[static_cast<size_t>(loaded->ClipIndex(clip))];
        anim->AddClip({clip, c.length, WrapMode::ClampForever, 0, 1});
        auto* skin = go->AddComponent<SkinnedMeshRenderer>();
        skin->model = loaded;
        anim->Play(clip);
        for (float t = 0; t < seconds; t += Time::kFixedStep) engine.Step(Time::kFixedStep);
        std::array<Mat4, SkinnedModel::kMaxJoints> m;
        skin->ComputeSkin(m.data());
        std::vector<Vec3> out;
        for (size_t j = 0; j < loaded->joints.size(); ++j)
            out.push_back(Vec3(m[j] * glm::inverse(loaded->joints[j].inverseBind) * Vec4(0, 0, 0, 1)));
        model_ = loaded;
        return out;
    }
    Vec3 Joint(const std::vector<Vec3>& joints, const char* name) {
        return joints[static_cast<size_t>(model_->JointIndex(name))];
    }
    std::shared_ptr<SkinnedModel> model_;
};

// The poses mean what they say in the game's axes (+X right, +Z forward): a rifleman
// aiming holds his right hand before his chest, a walk takes the left foot ahead of the
// right and then behind it.
TEST_F(SkinnedModelTest, ClipsPoseTheSkeletonInTheGamesAxes) {
    const auto aim = Joints("characters/rifleman", "aim", 0.2f);
    ASSERT_FALSE(aim.empty());
    EXPECT_GT(Joint(aim, "Hand R").z, Joint(aim, "Chest").z + 0.25f);
    EXPECT_GT(Joint(aim, "Hand R").y, 1.1f);
    EXPECT_GT(Joint(aim, "Upper Arm R").x, 0.1f);  // the right arm is on the right

    const auto stepL = Joints("characters/runner", "walk", 0.0f);
    const auto stepR = Joints("characters/runner", "walk", 0.6f);
    EXPECT_GT(Joint(stepL, "Foot L").z - Joint(stepL, "Foot R").z, 0.2f);
    EXPECT_LT(Joint(stepR, "Foot L").z - Joint(stepR, "Foot R").z, -0.2f);
}

}  // namespace
