#pragma once
#include "platform/engine/GameObject.h"

class Camera;

// Marks the bullet template and names its parts for designers; the game reads none of
// them (the bullet camera finds the "Model" child and the first camera itself).
class BulletScript : public Component {
public:
    Ref<GameObject> bulletModel;
    Ref<Camera> bulletFollowCam;
    Ref<Camera> bulletWeaponCam;

    void Fields(FieldVisitor& v) override;
};
