#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/MissionBoot.h"

namespace {

// The scope of the shipped mission's rifle, as the player raises it: the first view
// through it magnifies against the plain view, the wheel narrows it further, and lowering
// and raising it again starts over from the widest scope view.
class ScopeMissionTest : public MissionBoot {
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

TEST_F(ScopeMissionTest, TheFirstLookThroughTheScopeMagnifiesAndTheWheelZoomsFurther) {
    StartMission();
    ASSERT_FALSE(HasFailure());
    view =
        GameManager::Instance()->player->GetComponent<PlayerCharacter>()->viewCamera->GetComponent<Camera>();
    ASSERT_NE(view, nullptr);
    const float plain = view->fieldOfView;
    EXPECT_NEAR(plain, 60, 0.5f);

    const float first = FieldOfViewAfter("Zoom");
    EXPECT_LT(first, plain * 0.6f) << "raising the scope must narrow the view";
    Input::SetAxis("Mouse Scroll Wheel", 0.2f);
    Step();
    Input::SetAxis("Mouse Scroll Wheel", 0);
    Advance(2);
    EXPECT_LT(view->fieldOfView, first - 5) << "the wheel zooms in";

    EXPECT_NEAR(FieldOfViewAfter("Zoom"), plain, 0.5f) << "lowered";
    EXPECT_NEAR(FieldOfViewAfter("Zoom"), first, 0.5f) << "raised again from its widest view";
}

}  // namespace
