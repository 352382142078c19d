/*
 * Measures the player's horizontal distance from the origin each frame and, past the limit, moves
 * the scene's root objects by one common shift.
 */
#include "platform/fps/WorldRecenter.h"

#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(WorldRecenter)

void WorldRecenter::OnUpdate() {
    if (recenterDistance <= 0) return;
    const Vec3 p = transform().position();
    // Squared lengths are compared, which avoids a square root.
    if (p.x * p.x + p.z * p.z > recenterDistance * recenterDistance) Recenter();
}

void WorldRecenter::Recenter() {
    const Vec3 p = transform().position();
    // A player at (300, 2, 400) gives the shift (-300, 0, -400); height is kept.
    const Vec3 shift(-p.x, 0, -p.z);
    Scene* scene = transform().root().gameObject()->scene();
    std::vector<GameObject*> roots;
    Engine::Get().ForEachObject(
        [&](GameObject& go) {
            if (!go.transform().parent() && go.scene() == scene) roots.push_back(&go);
            return true;
        },
        true);
    // Only roots are moved, since children follow their parents; moving both would shift children
    // twice.
    for (GameObject* root : roots) root->transform().SetPosition(root->transform().position() + shift);
    lastRecenterTime = Time::time();
}
