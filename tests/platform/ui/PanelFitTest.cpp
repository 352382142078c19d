/*
 * Lays out small widget trees on a 1280 by 720 screen and checks how much PanelFit enlarges each
 * widget towards a wanted scale. A widget gets the full scale unless the screen's edge, a
 * neighbour or a widget of fixed size stops it sooner. Tests build windows and widgets first, then
 * call Fit, then read the growth stored in each RectLayout or the rectangle that results. The
 * expected numbers follow from the sizes given, with y running upwards from the bottom.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFit.h"
#include "platform/ui/RectLayout.h"

namespace {
constexpr Vec2 kScreen{1280, 720};  // the reference canvas, one to one

// Windows built from widgets as the shipped ones are: corner read-outs, centred windows,
// a bar stretched along the top, backdrops.
class PanelFitTest : public ::testing::Test {
protected:
    // The scale is static and would otherwise carry over into the next test.
    void TearDown() override { RectLayout::uiScale = 1; }

    // Canvases are kept as plain pointers in order of creation, and Fit hands the whole list to
    // PanelFit.
    Canvas* Window(int sortOrder) {
        GameObject* root = GameObject::Create("Win" + std::to_string(canvases_.size()));
        Canvas* canvas = root->AddComponent<Canvas>();
        canvas->sortOrder = sortOrder;
        canvases_.push_back(canvas);
        return canvas;
    }
    // Shorthand for a widget pinned to a single point: both anchor corners are the same.
    static GameObject* Widget(const Component& parent, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
        return Widget(*parent.gameObject(), anchor, anchor, pivot, offset, size);
    }
    static GameObject* Widget(GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 offset,
                              Vec2 size) {
        GameObject* go = GameObject::Create("Widget", &parent.transform());
        auto* layout = go->AddComponent<RectLayout>();
        layout->anchorMin = anchorMin;
        layout->anchorMax = anchorMax;
        layout->pivot = pivot;
        layout->offset = offset;
        layout->size = size;
        go->AddComponent<Image>();
        return go;
    }
    static float Growth(const GameObject* go) { return go->GetComponent<RectLayout>()->growth; }
    static Rect At(const GameObject* go) { return RectLayout::ScreenRect(*go, kScreen); }
    // The static scale and the argument must agree, because At works out rectangles after the fit
    // without being given the scale.
    void Fit(float uiScale) {
        RectLayout::uiScale = uiScale;
        fit_.Fit(canvases_, kScreen, uiScale);
    }

    // Declared first, so it is built before the fitter and destroyed after it.
    Engine engine_;
    std::vector<Canvas*> canvases_;
    PanelFit fit_;
};

TEST_F(PanelFitTest, ACornerReadOutGrowsInItsCornerWithWhatItHolds) {
    Canvas* hud = Window(0);
    GameObject* pause = Widget(*hud, {1, 1}, {1, 1}, {-40, -40}, {110, 110});
    // Sits 20 units right of the button's centre, which becomes 30 at a scale of 1.5, as its 60
    // units of width become 90. It grows with its parent, not a second time by itself.
    GameObject* icon = Widget(*pause, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 0}, {60, 60});
    Fit(1.5f);
    EXPECT_FLOAT_EQ(Growth(pause), 1.5f);
    // Grown about the screen's corner: its margin and its size by half again.
    const Rect r = At(pause);
    EXPECT_FLOAT_EQ(r.x + r.width, 1280 - 60);
    EXPECT_FLOAT_EQ(r.y + r.height, 720 - 60);
    EXPECT_FLOAT_EQ(r.width, 165);
    const Rect i = At(icon);
    EXPECT_FLOAT_EQ(i.width, 90);
    EXPECT_FLOAT_EQ(i.x + i.width / 2, r.x + r.width / 2 + 30);
    EXPECT_FLOAT_EQ(RectLayout::PixelsPerUnit(*icon, kScreen), 1.5f);
}

TEST_F(PanelFitTest, ACentredWindowStaysCentredAndStopsAtTheScreensEdge) {
    // Height is the limit: 680 units fill the 720 of the screen at about 1.059, well short of 1.5.
    GameObject* panel = Widget(*Window(0), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 680});
    Fit(1.5f);
    EXPECT_NEAR(Growth(panel), 720.0f / 680, 1e-4);
    const Rect r = At(panel);
    EXPECT_NEAR(r.y, 0, 0.01);
    EXPECT_NEAR(r.x + r.width / 2, 640, 0.01);
}

TEST_F(PanelFitTest, NeighboursGrowUntilTheyMeetAndNoFurther) {
    Canvas* window = Window(0);
    // Margin and width make 520 units on each side, 1040 together, so the two meet in mid-screen
    // at 1280/1040, about 1.23. The margins grow too, which is why they count.
    GameObject* left = Widget(*window, {0, 0.5f}, {0, 0.5f}, {20, 0}, {500, 100});
    GameObject* right = Widget(*window, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {500, 100});
    Fit(1.5f);
    EXPECT_NEAR(Growth(left), 1280.0f / 1040, 1e-4);
    EXPECT_NEAR(Growth(right), Growth(left), 1e-4);
    EXPECT_NEAR(At(left).x + At(left).width, At(right).x, 0.05);
}

TEST_F(PanelFitTest, OneHeldBackLeavesTheOthersRoomToGrow) {
    Canvas* window = Window(0);
    // The tall one stops at the screen's height; the one beside it goes on to the scale.
    GameObject* tall = Widget(*window, {0, 0}, {0, 0}, {0, 0}, {300, 600});
    // At 1.5 it spans 980 to 1280, while the tall one, held at 1.2 by its 600 units of height,
    // ends at 360; the two never touch.
    GameObject* small = Widget(*window, {1, 0}, {1, 0}, {0, 0}, {200, 100});
    Fit(1.5f);
    EXPECT_NEAR(Growth(tall), 1.2f, 1e-4);
    EXPECT_FLOAT_EQ(Growth(small), 1.5f);
}

TEST_F(PanelFitTest, WidgetsOnOneAnchorGrowAsOne) {
    Canvas* window = Window(0);
    // The wide one alone would stop at 1280/1200; the narrow one keeps its place beside it.
    GameObject* wide = Widget(*window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {1200, 80});
    // At 1.5 this one would be only 450 wide and would fit, yet it must take the wide one's 1.067
    // so that the group keeps its proportions.
    GameObject* narrow = Widget(*window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {300, 80});
    Fit(1.5f);
    EXPECT_NEAR(Growth(wide), 1280.0f / 1200, 1e-4);
    EXPECT_FLOAT_EQ(Growth(narrow), Growth(wide));
}

TEST_F(PanelFitTest, AStretchedBarSpansTheScreenAndGrowsInHeight) {
    // Anchored from the left edge to the right with a width of 0, so its width comes from the
    // screen and stays 1280. Only the height grows, from 112 to 168, while the button inside grows
    // in both directions.
    GameObject* bar = Widget(*Window(0)->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 112});
    GameObject* button = Widget(*bar, {1, 0}, {1, 0}, {1, 0}, {-16, 4}, {58, 58});
    Fit(1.5f);
    const Rect r = At(bar);
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.width, 1280);
    EXPECT_FLOAT_EQ(r.height, 168);
    const Rect b = At(button);
    EXPECT_FLOAT_EQ(b.x + b.width, 1280 - 24);
    EXPECT_FLOAT_EQ(b.width, 87);
}

TEST_F(PanelFitTest, ADialogsBackdropSeparatesItFromWhatItCovers) {
    GameObject* readOut = Widget(*Window(0), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 60});
    Canvas* dialog = Window(10);
    GameObject* backdrop = Widget(*dialog->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* panel = Widget(*dialog, {0.5f, 0}, {0.5f, 0}, {0, 0}, {400, 300});
    // Shown together they meet where the panel's top reaches the read-out's bottom.
    backdrop->SetActive(false);
    // The read-out's bottom is at 360 - 30g and the panel's top at 300g for a growth of g, so they
    // touch when 330g = 360, about 1.09.
    Fit(1.5f);
    EXPECT_NEAR(Growth(readOut), 360.0f / 330, 1e-4);
    EXPECT_NEAR(Growth(panel), Growth(readOut), 1e-4);
    // Under the backdrop the read-out is out of play: neither holds the other back.
    backdrop->SetActive(true);
    // The same fitter runs again on widgets that have already grown, so the result must not depend
    // on the growth left by the first pass.
    Fit(1.5f);
    EXPECT_FLOAT_EQ(Growth(readOut), 1.5f);
    EXPECT_FLOAT_EQ(Growth(panel), 1.5f);
}

TEST_F(PanelFitTest, ALensThatKeepsItsSizeIsKeptClearOf) {
    Canvas* scope = Window(0);
    GameObject* lens = Widget(*scope, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    lens->GetComponent<RectLayout>()->keepSize = true;
    // The lens spans 60 to 660 in height. The caption's top is at 20 + 30 = 50 units, so it
    // reaches the lens at a growth of 1.2.
    GameObject* caption = Widget(*scope, {0.5f, 0}, {0.5f, 0}, {0, 20}, {200, 30});
    Fit(1.5f);
    EXPECT_FLOAT_EQ(Growth(lens), 1);
    EXPECT_NEAR(At(caption).y + At(caption).height, 60, 0.05);  // the lens's bottom
}

TEST_F(PanelFitTest, AtOrBelowOneNothingGrows) {
    GameObject* corner = Widget(*Window(0), {0, 0}, {0, 0}, {20, 20}, {100, 100});
    // At 0.75 the growth must stay 1, not drop to 0.75: fitting never shrinks a widget below its
    // own size.
    for (float ui : {0.75f, 1.0f}) {
        Fit(ui);
        EXPECT_FLOAT_EQ(Growth(corner), 1) << ui;
    }
}

}  // namespace
