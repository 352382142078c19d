/*
 * Checks how anchored UI rectangles become screen rectangles and when a text widget counts as
 * drawn. The first test feeds plain numbers through ComputeRect against one fixed parent. The
 * others share a small tree of canvas, panel, group and label, built anew for each test, and ask
 * the static functions of RectLayout and Canvas about it. Y grows upward, so the top-right corner
 * has the largest coordinates. The UI scale is static state that outlives a test, so the test that
 * changes it sets it back to 1.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace {
// EXPECT rather than ASSERT lets one run report all four wrong fields. A failure is located in
// this helper, so callers that loop over cases add a SCOPED_TRACE to tell which case it was.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST(RectLayoutTest, AnchorsOffsetPivotAndSize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, offset, pivot, size;
        Rect expected;
    };
    const Rect parent{100, 50, 400, 200};
    // The anchors pick a span of the parent, size is added to that span, and the pivot is the
    // point of the result that sits on the anchor plus offset. For the top-left corner the anchor
    // is (100, 250), the offset moves it to (110, 240), and pivot y 1 hangs the 30 high box below
    // that, at y 210. With margins the width is 400 - 20 = 380.
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0.5f, 0.5f},
         {40, 20},
         {280, 140, 40, 20}},
        {"stretched fills", {0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50, 400, 200}},
        {"stretched with margins", {0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {-20, -10}, {110, 55, 380, 190}},
        {"top-left corner", {0, 1}, {0, 1}, {10, -10}, {0, 1}, {50, 30}, {110, 210, 50, 30}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {0, 0}, {1, 0}, {60, 40}, {440, 50, 60, 40}},
        {"horizontal stretch band", {0, 0.5f}, {1, 0.5f}, {0, 5}, {0.5f, 0.5f}, {0, 30}, {100, 140, 400, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectLayout layout;
        layout.anchorMin = c.anchorMin;
        layout.anchorMax = c.anchorMax;
        layout.offset = c.offset;
        layout.pivot = c.pivot;
        layout.size = c.size;
        const Rect r = layout.ComputeRect(parent);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

class WidgetTreeTest : public ::testing::Test {
protected:
    WidgetTreeTest() {
        canvasObject->AddComponent<Canvas>();
        auto* panelLayout = panel->AddComponent<RectLayout>();
        panelLayout->anchorMin = {0, 0};
        panelLayout->anchorMax = {1, 1};
        panelLayout->size = {0, 0};
        // A plain grouping object with no layout between panel and label.
        auto* labelLayout = label->AddComponent<RectLayout>();
        // Anchors and pivot share the top-right corner, so the label's origin is the canvas size
        // less its own: 1280 - 200 = 1080 and 720 - 100 = 620.
        labelLayout->anchorMin = labelLayout->anchorMax = {1, 1};
        labelLayout->pivot = {1, 1};
        labelLayout->size = {200, 100};
        text = label->AddComponent<Text>();
    }
    // Members initialise in this order, so the engine exists before the objects and each parent
    // before its child. The constructor body then only adds components.
    Engine engine;
    GameObject* canvasObject = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", &canvasObject->transform());
    GameObject* group = GameObject::Create("Group", &panel->transform());
    GameObject* label = GameObject::Create("Label", &group->transform());
    Text* text = nullptr;
};

TEST_F(WidgetTreeTest, ScreenRectScalesTheReferenceCanvasToFitTheScreen) {
    struct Case {
        Vec2 screen;
        Rect expected;
    };
    // The scale is the smaller of width / 1280 and height / 720. For 1440x540 that is min(1.125,
    // 0.75) = 0.75, so the label is 150x75 and starts at 1440 - 150 = 1290 and 540 - 75 = 465.
    const Case cases[] = {
        {{1280, 720}, {1080, 620, 200, 100}},     // reference size
        {{2560, 1440}, {2160, 1240, 400, 200}},   // same shape, doubled
        {{1440, 540}, {1290, 465, 150, 75}},      // wider: more room at the sides, top-right stays put
        {{800, 600}, {675, 537.5f, 125, 62.5f}},  // narrower (4:3): scaled by the width, room above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        const Rect r = RectLayout::ScreenRect(*label, c.screen);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

// A smaller UI scale gives a larger canvas (the top-right label stays in its corner); a
// larger one grows only the host's dialogs, since the windows fill the canvas that fits.
TEST_F(WidgetTreeTest, TheUiScaleShrinksTheWindowsAndGrowsOnlyTheDialogs) {
    struct Case {
        Vec2 screen;
        float uiScale;
        Rect expected;
        float dialogScale;
    };
    // The UI scale is held to 0.75..1.5 and multiplies the fit, but for windows it counts as at
    // most 1. 800x600 fits at 0.625, so a scale of 1.5 leaves the label 125 wide while dialogs get
    // 0.625 x 1.5 = 0.9375.
    const Case cases[] = {
        {{1280, 720}, 0.75f, {1130, 645, 150, 75}, 0.75f},
        {{1280, 720}, 1.5f, {1080, 620, 200, 100}, 1.5f},
        {{800, 600}, 1.5f, {675, 537.5f, 125, 62.5f}, 0.9375f},
        {{1280, 720}, 4, {1080, 620, 200, 100}, 1.5f},  // out of range: held to the largest
        {{1280, 720}, 0, {1130, 645, 150, 75}, 0.75f},  // and to the smallest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at " << c.uiScale);
        RectLayout::uiScale = c.uiScale;
        const Rect r = RectLayout::ScreenRect(*label, c.screen);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        EXPECT_FLOAT_EQ(RectLayout::DialogScale(c.screen), c.dialogScale);
    }
    RectLayout::uiScale = 1;
}

TEST_F(WidgetTreeTest, WidgetIsDrawnOnlyWhenActiveAndItsCanvasIsEnabled) {
    EXPECT_TRUE(Canvas::IsDrawn(*text));
    canvasObject->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(Canvas::IsDrawn(*text));
    canvasObject->GetComponent<Canvas>()->SetEnabled(true);
    // The canvas is switched back on first, so a false result has a single cause. The group has no
    // layout, yet its inactive state still hides the text below it.
    group->SetActive(false);
    EXPECT_FALSE(Canvas::IsDrawn(*text));
    group->SetActive(true);
    text->SetEnabled(false);
    EXPECT_FALSE(Canvas::IsDrawn(*text));

    GameObject* loose = GameObject::Create("NoCanvas");
    EXPECT_FALSE(Canvas::IsDrawn(*loose->AddComponent<Text>()));
}

TEST_F(WidgetTreeTest, CanvasRegistryFollowsEnable) {
    auto* canvas = canvasObject->GetComponent<Canvas>();
    EXPECT_EQ(Canvas::AllEnabled(), std::vector<Canvas*>{canvas});
    // Deactivates the object and leaves the component's own enabled flag alone; that too must take
    // the canvas out of the registry.
    canvasObject->SetActive(false);
    EXPECT_TRUE(Canvas::AllEnabled().empty());
}
}  // namespace
