/*
 * Picks one of four clips each frame from the PlayerWalker on the same object and cross-fades to
 * it when the choice changes.
 */
#include "platform/fps/ThirdPersonBody.h"

#include "platform/anim/Animation.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/PlayerWalker.h"

SNIPER_COMPONENT(ThirdPersonBody)

void ThirdPersonBody::Fields(FieldVisitor& v) {
    v.Field("bodyAnimation", bodyAnimation);
    v.Field("idleClip", idleClip);
    v.Field("walkClip", walkClip);
    v.Field("runClip", runClip);
    v.Field("crouchClip", crouchClip);
    v.Field("fadeTime", fadeTime);
}

void ThirdPersonBody::OnUpdate() {
    const auto* walker = gameObject()->GetComponent<PlayerWalker>();
    if (!walker || !bodyAnimation) return;
    // Stance outranks motion: a crouched or prone player gets crouchClip even while moving. The
    // pointer identifies the field, so renaming a clip while it plays starts no new fade.
    const std::string* clip = walker->crouched || walker->prone ? &crouchClip
                              : !walker->moving                 ? &idleClip
                              : walker->sprintActive            ? &runClip
                                                                : &walkClip;
    if (clip == playing_) return;  // cross-fade once per change, not every frame
    playing_ = clip;
    bodyAnimation->CrossFade(*clip, fadeTime);
}
