#include "weapons/RifleModel.h"

#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/anim/SkinnedModel.h"
#include "platform/content/ContentReport.h"
#include "platform/engine/ComponentRegistry.h"

SNIPER_COMPONENT(RifleModel)

void RifleModel::Fields(FieldVisitor& v) {
    v.Field("muzzles", muzzles);
    v.Field("sights", sights);
    v.Field("muzzlePoint", muzzlePoint);
}

const SkinnedModel* RifleModel::Model() const {
    const auto* renderer = gameObject()->GetComponent<SkinnedMeshRenderer>();
    return renderer ? renderer->model.get() : nullptr;
}

bool RifleModel::MountPoint(const SkinnedModel& model, const char* mount, Vec3& at) {
    const int joint = model.JointIndex(mount);
    if (joint < 0) return false;
    // The mounts hang off the model's root, so their rest places add up from it.
    at = Vec3(0);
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
    const std::pair<const char*, const char*> wanted[] = {{"muzzles", kMuzzleMount}, {"sights", kSightMount}};
    for (const auto& [field, mount] : wanted) {
        Vec3 at;
        if (!MountPoint(*model, mount, at))
            problem(field, "the model " + ContentReport::Quote(model->name) + " (" + model->path +
                               ") has no mount point " + ContentReport::Quote(mount));
    }
    const std::pair<const char*, const std::vector<Ref<GameObject>>*> lists[] = {{"muzzles", &muzzles},
                                                                                 {"sights", &sights}};
    for (const auto& [field, parts] : lists)
        for (const Ref<GameObject>& part : *parts) {
            const auto* renderer = part ? part->GetComponent<SkinnedMeshRenderer>() : nullptr;
            Vec3 tip;
            if (!renderer || !renderer->model)
                problem(field, "the part " + ContentReport::Quote(part ? part->name : std::string("(none)")) +
                                   " has no SkinnedMeshRenderer with a model");
            else if (parts == &muzzles && !MountPoint(*renderer->model, kTipMount, tip))
                problem(field, "the muzzle " + ContentReport::Quote(part->name) + "'s model " +
                                   ContentReport::Quote(renderer->model->name) + " has no mount point " +
                                   ContentReport::Quote(kTipMount));
        }
}

void RifleModel::OnCreate() { Seat(); }

void RifleModel::Seat() const {
    Place(muzzles, kMuzzleMount);
    Place(sights, kSightMount);
    const SkinnedModel* model = Model();
    Vec3 at;
    if (!muzzlePoint || !model || !MountPoint(*model, kMuzzleMount, at)) return;
    Vec3 tip = transform().TransformPoint(at);
    for (const Ref<GameObject>& part : muzzles) {
        const auto* renderer =
            part && part->activeSelf() ? part->GetComponent<SkinnedMeshRenderer>() : nullptr;
        if (renderer && renderer->model && MountPoint(*renderer->model, kTipMount, at))
            tip = part->transform().TransformPoint(at);
    }
    muzzlePoint->transform().SetPosition(tip);
}

void RifleModel::Place(const std::vector<Ref<GameObject>>& parts, const char* mount) const {
    const SkinnedModel* model = Model();
    Vec3 at;
    if (!model || !MountPoint(*model, mount, at)) return;
    const Transform& body = transform();
    const Vec3 local = body.localPosition() + body.localRotation() * (body.localScale() * at);
    for (const Ref<GameObject>& part : parts)
        if (part) part->transform().SetLocalPosition(local);
}
