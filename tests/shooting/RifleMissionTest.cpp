#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "shooting/ZoomHint.h"
#include "support/MissionBoot.h"

namespace {

// The shipped mission's rifle as the player uses it: its scope and the look of its shots.
class RifleMissionTest : public MissionBoot {
protected:
    void StartMission() {
        Advance(8);
        GameManager* game = GameManager::Instance();
        Button* start =
            game->winInstructions->transform().Find("Panel/btnStart")->gameObject()->GetComponent<Button>();
        ASSERT_TRUE(start && start->Click());
        Advance(1.5f);  // the rifle is raised
    }
    // Gives the view time to settle on its new field of view.
    float FieldOfViewAfter(const char* button) {
        Press(button);
        Advance(2);
        return view->fieldOfView;
    }
    const Camera* view = nullptr;
};

// The first view through the scope magnifies against the plain view, the wheel narrows it
// further, and lowering and raising it again starts over from the widest scope view.
TEST_F(RifleMissionTest, TheFirstLookThroughTheScopeMagnifiesAndTheWheelZoomsFurther) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    view =
        GameManager::Instance()->player->GetComponent<PlayerCharacter>()->viewCamera->GetComponent<Camera>();
    ASSERT_NE(view, nullptr);
    const float plain = view->fieldOfView;
    EXPECT_NEAR(plain, 60, 0.5f);

    ZoomHint::learned() = false;  // a run that has not zoomed yet
    const float first = FieldOfViewAfter("Zoom");
    EXPECT_LT(first, plain * 0.6f) << "raising the scope must narrow the view";
    GameObject* caption = At("ScopeCanvas/ScopeOverlay/ZoomCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->activeInHierarchy()) << "the scope teaches the wheel";
    Input::SetAxis("Mouse Scroll Wheel", 0.2f);
    Step();
    Input::SetAxis("Mouse Scroll Wheel", 0);
    Advance(2);
    EXPECT_LT(view->fieldOfView, first - 5) << "the wheel zooms in";
    EXPECT_FALSE(caption->activeInHierarchy()) << "the caption is still up after the wheel was used";

    EXPECT_NEAR(FieldOfViewAfter("Zoom"), plain, 0.5f) << "lowered";
    EXPECT_NEAR(FieldOfViewAfter("Zoom"), first, 0.5f) << "raised again from its widest view";
    EXPECT_FALSE(caption->activeInHierarchy()) << "the caption came back with the scope";
}

// Each round fired shows a tracer leaving the centre of the view along it and a flash at
// the rifle's muzzle; both go by themselves.
TEST_F(RifleMissionTest, EachRoundShowsATracerFromTheViewAndAFlashAtTheMuzzle) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    auto* player = GameManager::Instance()->player->GetComponent<PlayerCharacter>();
    const WeaponBehavior* rifle = player->Weapons()->CurrentWeaponBehavior();
    ASSERT_TRUE(rifle && rifle->muzzlePoint);
    const Transform& eye = player->viewCamera->transform();
    const Vec3 aim = eye.forward();  // before the recoil kicks the view up
    Press("Fire");
    GameObject* tracer = GameObject::Find("Tracer");
    GameObject* flash = GameObject::Find("MuzzleFlash");
    ASSERT_NE(tracer, nullptr);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->transform().parent(), &rifle->muzzlePoint->transform());
    const Vec3 along = tracer->transform().position() - eye.position();
    EXPECT_GT(Math::Dot(along, aim), 1) << "it flies ahead of the view";
    EXPECT_LT(Math::Angle(tracer->transform().forward(), aim), 1);

    const Ref<GameObject> tracerRef(tracer), flashRef(flash);
    Advance(0.4f);
    EXPECT_FALSE(tracerRef && tracerRef->activeInHierarchy()) << "a tracer is a glimpse";
    EXPECT_FALSE(flashRef && flashRef->activeInHierarchy());
    Advance(3);
    EXPECT_FALSE(tracerRef);
    EXPECT_FALSE(flashRef);
}

}  // namespace
