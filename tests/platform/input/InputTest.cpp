/*
 * Checks the static input state that the host writes and game code reads. Buttons have a held
 * state and one-frame edges, axes are either held values or deltas summed over a frame, and
 * pointer calls go to a handler on the object or its parent. A frame is one engine step followed
 * by clearing the edges and deltas, so reports made before the step stay visible throughout it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandler.h"

namespace {
class InputTest : public ::testing::Test {
protected:
    // One host frame: input was reported before it; edges clear after it.
    void Frame() {
        engine.Step(Time::kFixedStep);
        Input::EndFrame();
    }
    Engine engine;
};

// Gathers the three answers into one value, so a single comparison checks both edges together with
// the held state.
struct ButtonReading {
    bool down, held, up;
    bool operator==(const ButtonReading&) const = default;
};

ButtonReading Read(const char* name) {
    return {Input::GetButtonDown(name), Input::GetButton(name), Input::GetButtonUp(name)};
}

TEST_F(InputTest, ButtonEdgesLastExactlyOneFrame) {
    EXPECT_EQ(Read("Fire"), (ButtonReading{false, false, false}));
    Input::SetButton("Fire", true);
    EXPECT_EQ(Read("Fire"), (ButtonReading{true, true, false}));
    Frame();
    EXPECT_EQ(Read("Fire"), (ButtonReading{false, true, false}));
    Input::SetButton("Fire", true);  // a repeated report is not a new press
    EXPECT_EQ(Read("Fire"), (ButtonReading{false, true, false}));
    Frame();
    Input::SetButton("Fire", false);
    EXPECT_EQ(Read("Fire"), (ButtonReading{false, false, true}));
    Frame();
    EXPECT_EQ(Read("Fire"), (ButtonReading{false, false, false}));
}

TEST_F(InputTest, TapWithinOneFrameShowsBothEdges) {
    Input::SetButton("Zoom", true);
    Input::SetButton("Zoom", false);
    // Both edges are kept although the button is already up, so a tap shorter than a frame is not
    // lost.
    EXPECT_EQ(Read("Zoom"), (ButtonReading{true, false, true}));
    Frame();
    EXPECT_EQ(Read("Zoom"), (ButtonReading{false, false, false}));
}

TEST_F(InputTest, AxesReadZeroUntilTouched) {
    for (const char* name : {"Mouse X", "Mouse Y", "Mouse Scroll Wheel", "Zoom", "Anything"})
        EXPECT_EQ(Input::GetAxis(name), 0) << name;
}

TEST_F(InputTest, HeldAxisStaysAndDeltasLastOneFrame) {
    Input::SetAxis("Horizontal", 0.5f);
    Input::AddAxisDelta("Mouse X", 2);
    Input::AddAxisDelta("Mouse X", 3);
    Input::AddAxisDelta("Mouse Scroll Wheel", -1);
    // Deltas within a frame add up, 2 + 3 = 5, whereas a set axis keeps its value until it is set
    // again.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Scroll Wheel"), -1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Scroll Wheel"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    Input::SetAxis("Horizontal", 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, GameCodeSeesEdgesDuringTheFrame) {
    struct Reader : Component {
        std::vector<bool> downs;
        // Takes one reading per frame from inside the step, so the list shows in which frame the
        // edge was visible.
        void OnUpdate() override { downs.push_back(Input::GetButtonDown("Jump")); }
    };
    auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
    Frame();  // OnStart frame
    Input::SetButton("Jump", true);
    Frame();
    Frame();
    EXPECT_EQ(reader->downs, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, NamesBeyondTheTableAreIgnoredWithOneWarning) {
    std::vector<std::string> warnings;
    // The sink refers to a local list, so the previous one is put back before the list goes out of
    // scope.
    auto previous = Log::SetSink([&](bool warning, const std::string& line) {
        if (warning) warnings.push_back(line);
    });
    // Goes three names past the limit: three are refused, but only the first refusal is reported.
    for (int i = 0; i < Input::kMaxNames + 3; ++i) Input::SetButton("b" + std::to_string(i), true);
    Log::SetSink(previous);
    EXPECT_TRUE(Input::GetButton("b0"));
    EXPECT_FALSE(Input::GetButton("b" + std::to_string(Input::kMaxNames)));
    EXPECT_EQ(warnings.size(), 1u);
}

struct PointerLog : PointerHandler {
    std::vector<std::string> events;
    Vec2 dragged{0, 0};
    void OnPointerDown() override { events.push_back("down"); }
    void OnPointerUp() override { events.push_back("up"); }
    void OnPointerClick() override { events.push_back("click"); }
    // Adds the deltas up, so a test checks the total movement and not how it was split into calls.
    void OnDrag(Vec2 delta) override { dragged += delta; }
};

// The base class builds the engine before these members are initialised, so the objects are
// created while an engine exists.
class PointerTest : public InputTest {
protected:
    GameObject* button = GameObject::Create("Button");
    PointerLog* log = button->AddComponent<PointerLog>();
    GameObject* label = GameObject::Create("Label", &button->transform());
    GameObject* other = GameObject::Create("Other");
};

TEST_F(PointerTest, PressAndReleaseOverTheSameObjectClicks) {
    Input::PressPointer({10, 10}, label);  // a child without a handler passes it up
    // The object recorded is the one with the handler, not the label under the pointer, and a
    // release over the label leads back to the same object.
    EXPECT_EQ(Input::pointerPressedObject(), button);
    Input::MovePointer({13, 14});
    Input::ReleasePointer({13, 14}, label);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up", "click"}));
    // The release repeats the last position, so it adds nothing to the (3, 4) already dragged.
    EXPECT_EQ(log->dragged, Vec2(3, 4));
    EXPECT_EQ(Input::pointerPosition(), Vec2(13, 14));
    EXPECT_EQ(Input::pointerPressedObject(), nullptr);
}

TEST_F(PointerTest, ReleaseElsewhereIsNoClick) {
    Input::PressPointer({10, 10}, button);
    Input::ReleasePointer({300, 10}, other);
    // The object that was pressed still gets its release, so it can leave its pressed state; only
    // the click depends on where the pointer ended.
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PointerTest, DisabledHandlerGetsNothing) {
    log->SetEnabled(false);
    Input::PressPointer({10, 10}, button);
    Input::ReleasePointer({10, 10}, button);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(PointerTest, PressedObjectDestroyedBeforeReleaseIsForgotten) {
    Input::PressPointer({10, 10}, button);
    GameObject::Destroy(button);
    // The frame lets the destruction take effect. The log was part of the destroyed object, so it
    // must not be read from here on.
    Frame();
    Input::ReleasePointer({10, 10}, nullptr);
    EXPECT_EQ(Input::pointerPressedObject(), nullptr);
    EXPECT_FALSE(Input::pointerHeld());
}
}  // namespace
