#pragma once
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Picture.h"

struct SkinnedModel;

// A rifle's model (the SkinnedMeshRenderer on this object) and the parts it carries: each
// muzzle sits on the model's mount point "muzzle" (the end of the barrel) and each sight on
// "sight" (the top of the receiver), placed when the rifle is made, so a part fits any
// rifle the store sells it for. Which of them show is the store's choice
// (`mu_WeaponCustomization`); the parts are siblings of this object. A muzzle's own model
// marks its far end ("tip"), where the rounds leave once it is fitted. The rifle's own
// sight and bare muzzle (`ownSight`, `ownMuzzle`) sit on the same mounts and show while
// nothing is fitted there, so a rifle is never without a sight or a barrel's end.
class RifleModel : public Component {
public:
    static constexpr const char* kMuzzleMount = "muzzle";
    static constexpr const char* kSightMount = "sight";
    static constexpr const char* kTipMount = "tip";

    std::vector<Ref<GameObject>> muzzles;
    std::vector<Ref<GameObject>> sights;
    Ref<GameObject> ownMuzzle;            // the bare barrel's end, shown while no muzzle is fitted
    Ref<GameObject> ownSight;             // the rifle's own sight, shown while no sight is fitted
    std::shared_ptr<Picture> ownReticle;  // the scope's reticle through the own sight
    Ref<GameObject> muzzlePoint;          // where rounds leave (the flash, the bullet camera)

    void Fields(FieldVisitor& v) override;
    // Refuses a model without a mount point its parts need, a part without a model and a
    // muzzle without its tip.
    void Check(const FieldProblem& problem) const override;
    void OnCreate() override;
    // Seats the parts on their mounts, shows the own parts where nothing is fitted and
    // puts `muzzlePoint` at the tip of the muzzle shown (at the barrel's end without one);
    // again after any change of parts.
    void Seat() const;
    // Whether a part of `parts` is shown (fitted).
    static bool AnyShown(const std::vector<Ref<GameObject>>& parts);

    // Where the mount point sits in the model's space, or false when the model has none.
    static bool MountPoint(const SkinnedModel& model, const char* mount, Vec3& at);

private:
    const SkinnedModel* Model() const;
    bool MountLocal(const char* mount, Vec3& local) const;
    void Place(const std::vector<Ref<GameObject>>& parts, const char* mount) const;
    void PlaceOwn(const Ref<GameObject>& own, const std::vector<Ref<GameObject>>& fitted,
                  const char* mount) const;
};
