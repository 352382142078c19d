#pragma once
#include <vector>

#include "platform/engine/GameObject.h"

struct SkinnedModel;

// A rifle's model (the SkinnedMeshRenderer on this object) and the parts it carries: each
// muzzle sits on the model's mount point "muzzle" (the end of the barrel) and each sight on
// "sight" (the top of the receiver), placed when the rifle is made, so a part fits any
// rifle the store sells it for. Which of them show is the store's choice
// (`mu_WeaponCustomization`); the parts are siblings of this object.
class RifleModel : public Component {
public:
    static constexpr const char* kMuzzleMount = "muzzle";
    static constexpr const char* kSightMount = "sight";

    std::vector<Ref<GameObject>> muzzles;
    std::vector<Ref<GameObject>> sights;

    void Fields(FieldVisitor& v) override;
    // Refuses a model without a mount point its parts need, and a part without a model.
    void Check(const FieldProblem& problem) const override;
    void OnCreate() override;

    // Where the mount point sits in the model's space, or false when the model has none.
    static bool MountPoint(const SkinnedModel& model, const char* mount, Vec3& at);

private:
    const SkinnedModel* Model() const;
    void Place(const std::vector<Ref<GameObject>>& parts, const char* mount) const;
};
