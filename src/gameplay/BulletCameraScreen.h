#pragma once
#include <vector>

#include "platform/engine/Component.h"

// While the bullet camera shows the deciding shot (its flight and the fall after it) the
// screen holds only the world and the bullet: the listed overlays (the HUD with its kill
// counter and pause button, the controls strip) and the top banner are hidden, and what
// it hid comes back when the camera hands the view back. On the mission controller's
// object, beside the bullet camera (the scene's latest, which it listens to).
class BulletCameraScreen : public Component {
public:
    std::vector<Ref<GameObject>> overlays;  // authored: hidden over the bullet camera

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Hide();
    void Restore();

    bool hiding_ = false;
    bool bannerHidden_ = false;
    std::vector<Ref<GameObject>> hidden_;  // the overlays that were up
};
