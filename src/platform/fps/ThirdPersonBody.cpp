/*
 * Keeps one body model in step with the current weapon and its clip in step with the walker's
 * state. Each update settles the model first, but only while shown_ is set, and then the clip,
 * which is chased even while the body is hidden. A shownSlot_ of -1 means no model is up; hiding
 * resets it, so the next SetShown(true) switches a model on again.
 */
#include "platform/fps/ThirdPersonBody.h"

#include "platform/anim/Animation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWalker.h"
#include "platform/fps/PlayerWeapons.h"

SNIPER_COMPONENT(ThirdPersonBody)

void ThirdPersonBody::Fields(FieldVisitor& v) {
    v.Field("bodyAnimation", bodyAnimation);
    v.Field("models", models);
    v.Field("idleClip", idleClip);
    v.Field("walkClip", walkClip);
    v.Field("runClip", runClip);
    v.Field("crouchClip", crouchClip);
    v.Field("fadeTime", fadeTime);
}

void ThirdPersonBody::SetShown(bool shown) {
    shown_ = shown;
    if (!shown) {
        for (const Ref<GameObject>& model : models)
            if (model) model->SetActive(false);
        shownSlot_ = -1;
        return;
    }
    ShowModel();
}

void ThirdPersonBody::OnUpdate() {
    if (shown_) ShowModel();
    PlayClip();
}

// The weapon slot changes seldom: the models are touched only when it does.
void ThirdPersonBody::ShowModel() {
    const auto* player = gameObject()->GetComponent<PlayerCharacter>();
    const PlayerWeapons* weapons = player ? player->Weapons() : nullptr;
    const int slot = weapons ? weapons->currentWeapon : -1;
    // With bodies in slots 0 and 2 and slot 0 shown, a change to slot 1 is not carried and wanted
    // stays 0.
    const bool carried = slot >= 0 && slot < static_cast<int>(models.size()) && models[slot];
    int wanted = carried ? slot : shownSlot_;
    for (size_t i = 0; i < models.size() && wanted < 0; ++i)
        if (models[i]) wanted = static_cast<int>(i);  // nothing shown yet: the first body there is
    if (wanted == shownSlot_) return;
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i]) models[i]->SetActive(static_cast<int>(i) == wanted);
    shownSlot_ = wanted;
}

void ThirdPersonBody::PlayClip() {
    const auto* walker = gameObject()->GetComponent<PlayerWalker>();
    if (!walker || !bodyAnimation) return;
    // Low stances win over movement: a crouched player who moves still gets crouchClip.
    const std::string* clip = walker->crouched || walker->prone ? &crouchClip
                              : !walker->moving                 ? &idleClip
                              : walker->sprintActive            ? &runClip
                                                                : &walkClip;
    // Compares addresses, not text; clip points at this component's own strings, so the pointer
    // kept in playing_ lives as long as they do.
    if (clip == playing_) return;  // cross-fade once per change, not every frame
    playing_ = clip;
    bodyAnimation->CrossFade(*clip, fadeTime);
}
