/*
 * Checks that a slider keeps its value within minValue and maxValue when it is set, created or
 * dragged, and that listeners hear about real changes only. A last test checks the same kind of
 * clamping for a progress bar, whose range is fixed at 0 to 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"

namespace {
class SliderTest : public ::testing::Test {
protected:
    Engine engine;
    Slider* slider = GameObject::Create("Slider")->AddComponent<Slider>();
};

TEST_F(SliderTest, ValueIsClampedToTheRange) {
    struct Case {
        float min, max, set, expected;
    };
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f}, {0, 1, -3, 0},         {0, 1, 7, 1}, {10, 20, 15, 15}, {10, 20, 0, 10},
        {10, 20, 99, 20},     {-1, 1, -0.5f, -0.5f}, {5, 2, 3, 5},  // inverted range reads min
    };
    for (const Case& c : cases) {
        // The range is set before the value, because SetValue clamps against the limits in force
        // when it is called.
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(SliderTest, NotifiesOnlyWhenTheClampedValueChanges) {
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(2);
    slider->SetValue(3);  // still 1 after clamping
    slider->SetValueWithoutNotify(0);
    // The repeated 0.5 is silent, 2 is reported as the clamped 1, and the final reset to 0 changes
    // the value without an entry.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(SliderTest, ValueOutOfRangeWhenCreatedIsClamped) {
    // As if authored: a value beyond the authored range reaches the creation step.
    Slider authored;
    authored.maxValue = 10;
    authored.SetValueWithoutNotify(8);
    // 8 was valid under the maximum of 10; lowering the limit afterwards is what puts it out of
    // range, so creation has to bring it to 4.
    authored.maxValue = 4;
    auto* created = GameObject::Create("Authored")->AddComponent<Slider>(authored);
    EXPECT_FLOAT_EQ(created->value(), 4);
}

TEST_F(SliderTest, DragOnlyWhenInteractable) {
    slider->minValue = 0;
    slider->maxValue = 10;
    // DragTo takes a fraction of the range, so 0.3 of 0 to 10 gives 3.
    slider->DragTo(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->interactable = false;
    slider->DragTo(0.9f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
}

TEST(ProgressBarTest, ValueIsKeptInZeroToOne) {
    Engine engine;
    auto* bar = GameObject::Create("Bar")->AddComponent<ProgressBar>();
    // Pairs of the value set and the value expected back.
    const float cases[][2] = {{0.5f, 0.5f}, {-1, 0}, {1.5f, 1}, {1, 1}};
    for (const auto& c : cases) {
        bar->SetValue(c[0]);
        EXPECT_FLOAT_EQ(bar->value(), c[1]) << c[0];
    }
}
}  // namespace
