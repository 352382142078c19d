/*
 * Builds small canvases of widgets in code, draws them once through WidgetRenderer and checks what
 * it and LayoutAudit then say about them. Both tests stack a window with a full backdrop over a
 * menu, so that widgets in and out of play share one picture. The order is the same in both:
 * context, fonts, renderer, objects, an engine step, a draw, then the questions.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <optional>

#include "host/desktop/LayoutAudit.h"
#include "host/desktop/TextureCache.h"
#include "host/desktop/UiFonts.h"
#include "host/desktop/WidgetRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace {
const Vec2 kScreen{1280, 720};

// The anchors stay at RectLayout's defaults unless the caller changes them. Every widget gets an
// Image, so one made with `button` false is a plain picture or panel.
GameObject* Widget(const char* name, GameObject& parent, Vec2 offset, Vec2 size, bool button) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto* layout = go->AddComponent<RectLayout>();
    layout->offset = offset;
    layout->size = size;
    go->AddComponent<Image>();
    if (button) go->AddComponent<Button>();
    return go;
}

// Compares the floats exactly, with no tolerance: the tests pass in rectangles from
// RectLayout::ScreenRect, and the renderer has to report the very same numbers.
bool Listed(const std::vector<Rect>& rects, const Rect& r) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& m) {
        return m.x == r.x && m.y == r.y && m.width == r.width && m.height == r.height;
    });
}

// What an advert must leave clear is what a player uses: the buttons he can press and the
// panels they sit on, in a window over a dimmed menu; not the dimming backdrop, and not
// the menu's buttons under it.
TEST(WidgetRendererTest, WhatTheAdsMustLeaveClearIsTheLiveButtonsAndTheirPanels) {
    Engine engine;
    ImGui::CreateContext();
    {
        // The inner block ends before DestroyContext, so the renderer, the textures and the fonts
        // are destroyed while the ImGui context still exists.
        std::optional<UiFonts> fonts(std::in_place);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels makes ImGui build the font atlas, which NewFrame needs and no
        // render backend provides here; the pixels themselves go unused. NewFrame also needs the
        // display size set below.
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::GetIO().DisplaySize = ImVec2(kScreen.x, kScreen.y);
        TextureCache textures(".");
        WidgetRenderer widgets(textures, *fonts);

        GameObject* menu = GameObject::Create("Menu");
        menu->AddComponent<Canvas>();
        GameObject* under = Widget("btnUnder", *menu, {-500, 0}, {200, 80}, true);
        GameObject* window = GameObject::Create("Window");
        window->AddComponent<Canvas>()->sortOrder = 1;
        GameObject* dim = Widget("Dim", *window, {0, 0}, {0, 0}, false);
        dim->GetComponent<RectLayout>()->anchorMin = {0, 0};
        dim->GetComponent<RectLayout>()->anchorMax = {1, 1};
        GameObject* panel = Widget("Panel", *window, {0, 60}, {500, 300}, false);
        GameObject* inPanel = Widget("btnInPanel", *panel, {0, 0}, {200, 80}, true);
        GameObject* banner = Widget("Banner", *window, {0, -200}, {700, 100}, false);
        GameObject* onWindow = Widget("btnOnWindow", *window, {0, -300}, {300, 80}, true);
        engine.Step(1.0f / 60);
        ImGui::NewFrame();
        widgets.Draw(*ImGui::GetBackgroundDrawList(), kScreen, nullptr);
        ImGui::EndFrame();

        std::vector<Rect> mustSee;
        widgets.MustSee(mustSee);
        for (const GameObject* go : {panel, inPanel, banner, onWindow})
            EXPECT_TRUE(Listed(mustSee, RectLayout::ScreenRect(*go, kScreen))) << go->name;
        for (const GameObject* go : {dim, under})
            EXPECT_FALSE(Listed(mustSee, RectLayout::ScreenRect(*go, kScreen))) << go->name;
    }
    ImGui::DestroyContext();
}

// A window with a backdrop over a menu (the settings over the main menu): the menu's button
// under the window's panel is out of play, not covered; a picture laid over a button of
// the live window is.
TEST(WidgetRendererTest, TheLayoutCheckFindsCoveredButtonsOnlyInPlay) {
    Engine engine;
    ImGui::CreateContext();
    {
        std::optional<UiFonts> fonts(std::in_place);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::GetIO().DisplaySize = ImVec2(kScreen.x, kScreen.y);
        TextureCache textures(".");
        WidgetRenderer widgets(textures, *fonts);

        GameObject* menu = GameObject::Create("Menu");
        menu->AddComponent<Canvas>();
        // Shares Panel's offset of {0, 60} and is smaller, so it lies under the panel; in the test
        // above btnUnder stands off to the side at -500.
        Widget("btnUnder", *menu, {0, 60}, {200, 80}, true);
        GameObject* window = GameObject::Create("Window");
        window->AddComponent<Canvas>()->sortOrder = 1;
        GameObject* dim = Widget("Dim", *window, {0, 0}, {0, 0}, false);
        dim->GetComponent<RectLayout>()->anchorMin = {0, 0};
        dim->GetComponent<RectLayout>()->anchorMax = {1, 1};
        GameObject* panel = Widget("Panel", *window, {0, 60}, {500, 300}, false);
        Widget("btnInPanel", *panel, {0, 0}, {200, 80}, true);
        // A later sibling at the button's own offset: 100 x 40 against 200 x 80, so hiding a
        // quarter of the button's area is already enough to be reported.
        Widget("Sticker", *panel, {0, 0}, {100, 40}, false);
        engine.Step(1.0f / 60);
        ImGui::NewFrame();
        widgets.Draw(*ImGui::GetBackgroundDrawList(), kScreen, nullptr);
        ImGui::EndFrame();

        // Comparing the whole vector demands exactly one finding: a second line, such as one for
        // btnUnder, fails the test just as a missing one does.
        EXPECT_EQ(
            LayoutAudit::Check(widgets, kScreen),
            std::vector<std::string>{"Layout: Window/Panel/btnInPanel is covered by Window/Panel/Sticker"});
    }
    ImGui::DestroyContext();
}

}  // namespace
