/*
 * Parts are moved to named joints of the rifle's skinned model when the component is created and
 * again on each call of Seat. Seat positions the fitted parts first, then the rifle's own parts,
 * whose visibility depends on what is fitted, and last works out the tip, which depends on the
 * muzzle that ended up active. Check runs the same mount lookups without moving anything and
 * reports the gaps that Seat passes over silently.
 */
#include "weapons/RifleModel.h"

#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/content/ContentReport.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(RifleModel)

void RifleModel::Fields(FieldVisitor& v) {
    v.Field("muzzles", muzzles);
    v.Field("sights", sights);
    v.Field("ownMuzzle", ownMuzzle);
    v.Field("ownSight", ownSight);
    v.Field("ownReticle", ownReticle);
    v.Field("muzzlePoint", muzzlePoint);
}

// Looked up afresh on each call rather than cached; null when the renderer or its model is absent,
// which each caller tests before using it.
const SkinnedModel* RifleModel::Model() const {
    const auto* renderer = gameObject()->GetComponent<SkinnedMeshRenderer>();
    return renderer ? renderer->model.get() : nullptr;
}

// `at` keeps its old value when the joint is missing, so callers must look at the result before
// using it.
bool RifleModel::MountPoint(const SkinnedModel& model, const char* mount, Vec3& at) {
    const int joint = model.JointIndex(mount);
    if (joint < 0) return false;
    // The mounts hang off the model's root, so their rest places add up from it.
    at = Vec3(0);
    // From the mount up to the root, each joint turns the point gathered so far and then adds its
    // own offset. With unrotated joints, a mount at (0, 0, 1) under a root at (0, 2, 0) gives (0,
    // 2, 1). A negative parent index ends the walk.
    for (int j = joint; j >= 0; j = model.joints[static_cast<size_t>(j)].parent)
        at = model.joints[static_cast<size_t>(j)].rotation * at +
             model.joints[static_cast<size_t>(j)].translation;
    return true;
}

void RifleModel::Check(const FieldProblem& problem) const {
    const SkinnedModel* model = Model();
    if (!model) {
        problem("muzzles", "the object has no SkinnedMeshRenderer with a model for its parts to sit on");
        return;
    }
    // Both mounts are required even when the part lists are empty, since the own parts and the
    // muzzle point use them too.
    const std::pair<const char*, const char*> wanted[] = {{"muzzles", kMuzzleMount}, {"sights", kSightMount}};
    for (const auto& [field, mount] : wanted) {
        Vec3 at;
        if (!MountPoint(*model, mount, at))
            problem(field, "the model " + ContentReport::Quote(model->name) + " (" + model->path +
                               ") has no mount point " + ContentReport::Quote(mount));
    }
    // An empty list entry is reported as "(none)". The tip is looked up only on muzzles, and only
    // once a model is known to exist.
    const auto checkPart = [&](const char* field, const Ref<GameObject>& part, bool muzzle) {
        const auto* renderer = part ? part->GetComponent<SkinnedMeshRenderer>() : nullptr;
        Vec3 tip;
        if (!renderer || !renderer->model)
            problem(field, "the part " + ContentReport::Quote(part ? part->name : std::string("(none)")) +
                               " has no SkinnedMeshRenderer with a model");
        else if (muzzle && !MountPoint(*renderer->model, kTipMount, tip))
            problem(field, "the muzzle " + ContentReport::Quote(part->name) + "'s model " +
                               ContentReport::Quote(renderer->model->name) + " has no mount point " +
                               ContentReport::Quote(kTipMount));
    };
    for (const Ref<GameObject>& part : muzzles) checkPart("muzzles", part, true);
    for (const Ref<GameObject>& part : sights) checkPart("sights", part, false);
    // The own parts are optional; one that is named must be drawable like any part.
    if (ownMuzzle) checkPart("ownMuzzle", ownMuzzle, true);
    if (ownSight) checkPart("ownSight", ownSight, false);
}

void RifleModel::OnCreate() { Seat(); }

// Empty entries count as not shown, so an empty list lets the rifle's own part appear.
bool RifleModel::AnyShown(const std::vector<Ref<GameObject>>& parts) {
    for (const Ref<GameObject>& part : parts)
        if (part && part->activeSelf()) return true;
    return false;
}

void RifleModel::Seat() const {
    Place(muzzles, kMuzzleMount);
    Place(sights, kSightMount);
    PlaceOwn(ownMuzzle, muzzles, kMuzzleMount);
    PlaceOwn(ownSight, sights, kSightMount);
    const SkinnedModel* model = Model();
    Vec3 at;
    // `at` now holds the barrel's end, the fallback for a muzzle without a usable tip.
    if (!muzzlePoint || !model || !MountPoint(*model, kMuzzleMount, at)) return;
    Vec3 tip = transform().TransformPoint(at);
    // Moves the tip only for an active part whose model has the tip joint; otherwise the earlier
    // value stands.
    const auto tipOf = [&](const Ref<GameObject>& part) {
        const auto* renderer =
            part && part->activeSelf() ? part->GetComponent<SkinnedMeshRenderer>() : nullptr;
        if (renderer && renderer->model && MountPoint(*renderer->model, kTipMount, at))
            tip = part->transform().TransformPoint(at);
    };
    // The own muzzle goes first so that an active fitted one overrides it; among several active
    // ones the last in the list wins.
    tipOf(ownMuzzle);
    for (const Ref<GameObject>& part : muzzles) tipOf(part);
    muzzlePoint->transform().SetPosition(tip);
}

void RifleModel::PlaceOwn(const Ref<GameObject>& own, const std::vector<Ref<GameObject>>& fitted,
                          const char* mount) const {
    if (!own) return;
    Vec3 local;
    if (MountLocal(mount, local)) own->transform().SetLocalPosition(local);
    // Visibility is settled even when the mount was not found and the part kept its old position.
    // SetActive is called only on a real change.
    const bool shown = !AnyShown(fitted);
    if (own->activeSelf() != shown) own->SetActive(shown);
}

bool RifleModel::MountLocal(const char* mount, Vec3& local) const {
    const SkinnedModel* model = Model();
    Vec3 at;
    if (!model || !MountPoint(*model, mount, at)) return false;
    // The parts are the body's siblings, so the mount goes into its parent's space.
    const Transform& body = transform();
    // Scale, then rotation, then position: an unrotated body at (0, 1, 0) with scale 2 puts a
    // mount at (0, 0, 0.5) at (0, 1, 1).
    local = body.localPosition() + body.localRotation() * (body.localScale() * at);
    return true;
}

void RifleModel::Place(const std::vector<Ref<GameObject>>& parts, const char* mount) const {
    Vec3 local;
    // One lookup serves the whole list. Only positions are written, so each part keeps its own
    // rotation and scale.
    if (!MountLocal(mount, local)) return;
    for (const Ref<GameObject>& part : parts)
        if (part) part->transform().SetLocalPosition(local);
}
