#pragma once
#include <vector>

#include "platform/engine/GameObject.h"

struct SkinnedModel;

// A rifle's model (the SkinnedMeshRenderer on this object) and the parts it carries: each
// muzzle sits on the model's mount point "muzzle" (the end of the barrel) and each sight on
// "sight" (the top of the receiver), placed when the rifle is made, so a part fits any
// rifle the store sells it for. Which of them show is the store's choice
// (`mu_WeaponCustomization`); the parts are siblings of this object. A muzzle's own model
// marks its far end ("tip"), where the rounds leave once it is fitted.
class RifleModel : public Component {
public:
    static constexpr const char* kMuzzleMount = "muzzle";
    static constexpr const char* kSightMount = "sight";
    static constexpr const char* kTipMount = "tip";

    std::vector<Ref<GameObject>> muzzles;
    std::vector<Ref<GameObject>> sights;
    Ref<GameObject> muzzlePoint;  // where rounds leave (the flash, the bullet camera)

    void Fields(FieldVisitor& v) override;
    // Refuses a model without a mount point its parts need, a part without a model and a
    // muzzle without its tip.
    void Check(const FieldProblem& problem) const override;
    void OnCreate() override;
    // Seats the parts on their mounts and `muzzlePoint` at the tip of the muzzle shown (at
    // the barrel's end without one); again after a change of muzzle.
    void Seat() const;

    // Where the mount point sits in the model's space, or false when the model has none.
    static bool MountPoint(const SkinnedModel& model, const char* mount, Vec3& at);

private:
    const SkinnedModel* Model() const;
    void Place(const std::vector<Ref<GameObject>>& parts, const char* mount) const;
};
