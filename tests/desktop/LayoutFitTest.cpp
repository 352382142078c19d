#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gameplay/DefeatCause.h"
#include "host/desktop/TextLayout.h"
#include "host/desktop/UiFonts.h"
#include "platform/content/ContentFolder.h"
#include "platform/dialogue/DialogueUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFit.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace {
namespace fs = std::filesystem;

const fs::path kContent = fs::path(SNIPER_TEST_FIXTURES) / "../../content";
// The smallest window, the reference one and a large one (a high-DPI screen's pixels).
const Vec2 kScreens[] = {{800, 600}, {1280, 720}, {2560, 1440}};
// The player's UI scales from the smallest to the largest: below 1 the canvas shrinks,
// above it the windows' widgets grow about their anchors as far as they fit.
const float kUiScales[] = {RectLayout::kMinUiScale, 1, 1.25f, RectLayout::kMaxUiScale};
constexpr float kSlack = 0.5f;  // screen pixels of rounding

// Every shipped window template, measured as the renderer draws it (ImGui's metrics of
// the game's fonts, headless): no label runs out of its box, no control is cut by the
// screen's edge or sticks out of the panel it sits on, and no two buttons overlap, at
// each window size. Labels the game fills in are measured with every text they can get.
class LayoutFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ImGui::CreateContext();
        fonts_ = std::make_unique<UiFonts>();
        ImGui::GetIO().Fonts->Build();
    }
    static void TearDownTestSuite() {
        fonts_.reset();
        ImGui::DestroyContext();
    }
    void TearDown() override { RectLayout::uiScale = 1; }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(folder_.Open(kContent, error)) << error;
        engine_.SetContent(&folder_);
    }

    static std::string PathOf(const GameObject& go) {
        const Transform* parent = go.transform().parent();
        return parent ? PathOf(*parent->gameObject()) + "/" + go.name : go.name;
    }
    static Rect OnScreen(const GameObject& go, Vec2 screen) { return RectLayout::ScreenRect(go, screen); }
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.x + inner.width <= outer.x + outer.width + kSlack &&
               inner.y + inner.height <= outer.y + outer.height + kSlack;
    }
    // Two buttons in the very same place are alternatives: the window shows one of them.
    static bool Same(const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < kSlack && std::abs(a.y - b.y) < kSlack &&
               std::abs(a.width - b.width) < kSlack && std::abs(a.height - b.height) < kSlack;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
               a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
    }

    // The label's text, or `value` in its place, fits its box.
    void ExpectFits(const Text& label, Vec2 screen, const std::string& value) {
        Text measured = label;
        measured.text = value;
        if (measured.text.empty()) return;
        const Rect box = OnScreen(*label.gameObject(), screen);
        const float pixels = label.fontSize * RectLayout::PixelsPerUnit(*label.gameObject(), screen);
        const Vec2 size = TextLayout(*fonts_, measured, pixels, box.width).Size();
        EXPECT_LE(size.x, box.width + kSlack) << Where(label, screen) << " \"" << value << "\" is too wide";
        EXPECT_LE(size.y, box.height + kSlack)
            << Where(label, screen) << " \"" << value << "\" takes " << size.y << " px of " << box.height;
    }
    static std::string Where(const Component& c, Vec2 screen) {
        return PathOf(*c.gameObject()) + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
               std::to_string(static_cast<int>(screen.y));
    }

    // A control stays on the screen and on every picture under it (its panel, its button).
    void ExpectPlaced(const GameObject& control, Vec2 screen) {
        const Rect rect = OnScreen(control, screen);
        const Rect canvas{0, 0, screen.x, screen.y};
        EXPECT_TRUE(Inside(rect, canvas))
            << PathOf(control) << " is cut by the screen's edge at " << screen.x << "x" << screen.y;
        for (const Transform* t = control.transform().parent(); t; t = t->parent()) {
            const GameObject& holder = *t->gameObject();
            if (holder.GetComponent<Canvas>()) break;
            if (holder.GetComponent<Image>() && holder.GetComponent<RectLayout>()) {
                EXPECT_TRUE(Inside(rect, OnScreen(holder, screen)))
                    << PathOf(control) << " sticks out of " << PathOf(holder) << " at " << screen.x << "x"
                    << screen.y;
            }
        }
    }

    // The windows shown together, lowest first, grown as the renderer grows them.
    // `hiddenToo`: parts authored hidden are checked as well (a scene's, shown in turn).
    void CheckWindows(const std::vector<GameObject*>& roots, bool hiddenToo = false) {
        std::vector<const Text*> labels;
        std::vector<const Button*> buttons;
        std::vector<Canvas*> canvases;
        for (GameObject* root : roots) {
            Walk(*root, hiddenToo, labels, buttons);
            canvases.push_back(root->GetComponent<Canvas>());
        }
        PanelFit fit;
        for (const Vec2& screen : kScreens)
            for (float ui : kUiScales) {
                SCOPED_TRACE("UI scale " + std::to_string(ui));
                RectLayout::uiScale = ui;
                fit.Fit(canvases, RectLayout::CanvasSize(screen), ui);
                CheckPlaces(labels, buttons, screen);
            }
        fit.Fit(canvases, RectLayout::CanvasSize(kScreens[0]), 1);
    }
    void CheckPlaces(const std::vector<const Text*>& labels, const std::vector<const Button*>& buttons,
                     Vec2 screen) {
        for (const Text* label : labels) {
            ExpectFits(*label, screen, label->text);
            if (!label->text.empty()) ExpectPlaced(*label->gameObject(), screen);
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            ExpectPlaced(*buttons[i]->gameObject(), screen);
            const Rect a = OnScreen(*buttons[i]->gameObject(), screen);
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (const Rect b = OnScreen(*buttons[j]->gameObject(), screen); Overlap(a, b) && !Same(a, b))
                    ADD_FAILURE() << PathOf(*buttons[i]->gameObject()) << " and "
                                  << PathOf(*buttons[j]->gameObject()) << " overlap at " << screen.x << "x"
                                  << screen.y;
        }
    }
    // The parts shown together: a part authored hidden is shown on its own later.
    static void Walk(const GameObject& go, bool hiddenToo, std::vector<const Text*>& labels,
                     std::vector<const Button*>& buttons) {
        if (const Text* t = go.GetComponent<Text>()) labels.push_back(t);
        if (const Button* b = go.GetComponent<Button>()) buttons.push_back(b);
        for (size_t i = 0; i < go.transform().childCount(); ++i) {
            const GameObject& child = *go.transform().GetChild(i)->gameObject();
            if (hiddenToo || child.activeSelf()) Walk(child, hiddenToo, labels, buttons);
        }
    }

    // The label at `path` of template `name` fits each of `values`.
    void ExpectEachFits(const std::string& name, const std::string& path,
                        const std::vector<std::string>& values) {
        const GameObject* root = engine_.Template(name);
        ASSERT_NE(root, nullptr) << name;
        const Transform* found = root->transform().Find(path);
        ASSERT_NE(found, nullptr) << name << "/" << path;
        const Text* label = found->gameObject()->GetComponent<Text>();
        ASSERT_NE(label, nullptr) << name << "/" << path;
        for (const Vec2& screen : kScreens)
            for (float ui : kUiScales) {
                RectLayout::uiScale = ui;
                for (const std::string& value : values) ExpectFits(*label, screen, value);
            }
    }

    static nlohmann::json ReadJson(const fs::path& file) {
        return nlohmann::json::parse(std::ifstream(file));
    }

    static inline std::unique_ptr<UiFonts> fonts_;
    Engine engine_;
    ContentFolder folder_;
};

// Each window on its own, and each menu screen (the windows at the bottom of the order)
// under the top bar it is shown with.
TEST_F(LayoutFitTest, EveryWindowFitsEveryScreenSize) {
    int windows = 0;
    GameObject* topPanel = engine_.Template("WinTopPanel");
    ASSERT_NE(topPanel, nullptr);
    for (const auto& entry : fs::directory_iterator(kContent / "templates")) {
        const std::string name = entry.path().stem().string();
        if (name.rfind("Win", 0) != 0) continue;
        GameObject* root = engine_.Template(name);
        ASSERT_NE(root, nullptr) << name;
        SCOPED_TRACE(name);
        const bool menuScreen = root->GetComponent<Canvas>()->sortOrder == 0;
        CheckWindows(menuScreen ? std::vector<GameObject*>{root, topPanel} : std::vector<GameObject*>{root});
        ++windows;
    }
    EXPECT_GT(windows, 20);
}

// The mission scene's own canvases (the scope, the combat read-outs, the controls strip,
// the tutorial, the objective bar), shown together as it loads, every hint and the
// briefing's lines included.
TEST_F(LayoutFitTest, TheMissionScenesOwnWidgetsFit) {
    ASSERT_TRUE(engine_.LoadScene("GamePlay"));
    engine_.Step(Time::kFixedStep);
    std::vector<GameObject*> roots;
    for (const char* name : {"ScopeCanvas", "CombatHud", "WinControls", "Tutorial", "WinObjective"}) {
        GameObject* root = nullptr;
        engine_.ForEachObject(
            [&](GameObject& go) {
                if (go.name == name && !go.transform().parent()) root = &go;
                return root == nullptr;
            },
            true);
        ASSERT_NE(root, nullptr) << name;
        roots.push_back(root);
    }
    CheckWindows(roots, true);
    const auto* dialogue = roots[3]->GetComponent<DialogueUI>();
    ASSERT_NE(dialogue, nullptr);
    for (const Vec2& screen : kScreens)
        for (float ui : kUiScales) {
            RectLayout::uiScale = ui;
            for (const DialogueLine& line : dialogue->lines)
                ExpectFits(*dialogue->txtLine, screen, line.text);
        }
}

// The texts the game writes from what a mission or a wave level holds, and the names of
// the rifles and characters, fit where they are shown.
TEST_F(LayoutFitTest, TheTextsTheGameWritesFitTheirBoxes) {
    std::vector<std::string> objectives, summaries, names, regions, groups;
    const nlohmann::json campaign = ReadJson(kContent / "assets" / "CampaignMaps.json");
    for (const auto& region : campaign["maps"]) {
        regions.push_back(region["name"]);
        for (const auto& group : region["missionGroups"]) {
            groups.push_back(group["name"]);
            for (const auto& mission : group["missions"]) {
                objectives.push_back(mission["missionObjective"]);
                summaries.push_back(mission.value("missionSummary", ""));
                names.push_back(mission["name"]);
            }
        }
    }
    ExpectEachFits("WinInstructions", "Panel/txtObjective", objectives);
    ExpectEachFits("WinMapSelection", "winMissions/txtMissionObjective", summaries);
    ExpectEachFits("WinMapSelection", "winMissions/txtMissionHeader", names);
    ExpectEachFits("WinMapSelection", "winMaps/MapSelect", regions);
    ExpectEachFits("MissionGroupButton", "txtName", groups);
    std::vector<std::string> causes, messages;
    for (auto kind : {DefeatCause::Kind::Unknown, DefeatCause::Kind::Zombies, DefeatCause::Kind::Gunfire}) {
        causes.push_back(DefeatCause::LineFor(kind));
        messages.push_back(causes.back() + "\nTake a breath and try again.");
    }
    std::vector<std::string> levelNames, levelLines;
    for (const auto& level :
         ReadJson(kContent / "templates" / "WaveLevelList.json")["root"]["components"][0]["levels"]) {
        levelNames.push_back(level["name"]);
        levelLines.push_back(level["description"]);
    }
    ExpectEachFits("LevelButton", "txtName", levelNames);
    ExpectEachFits("WinLevelList", "txtLevelNo", levelNames);
    ExpectEachFits("WinLevelList", "txtDescription", levelLines);
    std::vector<std::string> weapons, categories, characters;
    for (const auto& category : ReadJson(kContent / "assets" / "Weapons.json")["weaponsData"]) {
        categories.push_back(category["name"]);
        for (const auto& weapon : category["weaponsList"]) weapons.push_back(weapon["name"]);
    }
    for (const auto& character : ReadJson(kContent / "assets" / "Characters.json")["characters"])
        characters.push_back(character["name"]);
    ExpectEachFits("WeaponListButton", "txtName", weapons);
    ExpectEachFits("WinWeaponStore", "WinWeaponList/txtWeaponName", weapons);
    ExpectEachFits("WeaponCatButton", "txtName", categories);
    ExpectEachFits("WinCharacterSelection", "Panel/txtWeaponName", characters);
    ExpectEachFits("WinDefeat", "Subtitle", causes);
    ExpectEachFits("WinLevelFail", "Panel/Message", messages);
}

}  // namespace
