/*
 * Checks the level list window, its buttons, the mode buttons and the weapon figures of the
 * adventure window. A list is built while switched off and makes its buttons when switched on.
 * Progress and choices pass through stored values: "Level" plus an index, set to 1, marks an open
 * level, and the current level is reset to the highest open one whenever a list opens. Clicking an
 * open level changes the current level, the borders and both texts together.
 */
#include <gtest/gtest.h>

#include "campaign/AdventureManager.h"
#include "campaign/LevelManagerHandler.h"
#include "campaign/ModeHandler.h"
#include "core/GlobalValue.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"

namespace {

// A wave director stand-in: four named levels.
class FourLevels : public Component, public LevelListSource {
public:
    int32_t LevelCount() const override { return 4; }
    // The index is part of the text, so a check on a label also shows which level it was taken
    // from.
    std::string LevelName(int32_t index) const override { return "Level name " + std::to_string(index); }
    std::string LevelDescription(int32_t index) const override { return "Place " + std::to_string(index); }
};

class LevelListTest : public ::testing::Test {
protected:
    // The builder gives a button its own border and lock as children, so that highlighting or
    // locking one level leaves the others alone.
    void SetUp() override {
        engine.RegisterTemplate("LevelButton", [](GameObject& root) {
            auto* h = root.AddComponent<LevelButtonHandler>();
            h->levelButtonObj = root.AddComponent<Button>();
            h->txtName = root.AddComponent<Text>();
            h->border = GameObject::Create("Border", &root.transform());
            h->imgLock = GameObject::Create("Lock", &root.transform());
        });
    }

    LevelManagerHandler* OpenList() {
        GameObject* go = GameObject::Create("WinLevelList");
        // Kept inactive while the fields are filled, because switching the window on builds the
        // buttons and needs the container, the template and the texts.
        go->SetActive(false);
        auto* list = go->AddComponent<LevelManagerHandler>();
        list->manager = go->AddComponent<FourLevels>();
        list->levelContainer = GameObject::Create("Levels", &go->transform());
        list->levelBtnTemplate = engine.Template("LevelButton");
        list->txtLevelNo = GameObject::Create("txtLevelNo", &go->transform())->AddComponent<Text>();
        list->txtDescription = GameObject::Create("txtDescription", &go->transform())->AddComponent<Text>();
        go->SetActive(true);
        return list;
    }

    // Position i in the result is level i, since initObjects is in level order.
    std::vector<bool> Borders(LevelManagerHandler* list) {
        std::vector<bool> out;
        for (const auto& b : list->initObjects)
            out.push_back(b->GetComponent<LevelButtonHandler>()->border->activeSelf());
        return out;
    }

    Engine engine;
};

TEST_F(LevelListTest, FreshInstallOpensWithLevelZeroHighlightedInOrder) {
    LevelManagerHandler* list = OpenList();
    // Nothing was stored before, so opening the list must also open level 0; otherwise a new
    // player could choose no level.
    EXPECT_EQ(Preferences::Store().GetInt("Level0"), 1);
    ASSERT_EQ(list->initObjects.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list->initObjects[i]->name, "Level" + std::to_string(i));
        EXPECT_EQ(list->initObjects[i]->transform().parent(), &list->levelContainer->transform());
        // The child order in the container is compared too, as it can differ from the order of
        // initObjects.
        EXPECT_EQ(list->levelContainer->transform().GetChild(i)->gameObject(), list->initObjects[i].Get());
    }
    EXPECT_EQ(Borders(list), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(list->txtLevelNo->text, "Level name 0");
    EXPECT_EQ(LevelManagerHandler::Instance.Get(), list);
}

// Locked levels show their lock and cannot be chosen; an open one shows its line.
TEST_F(LevelListTest, HighlightIsForgottenForTheHighestOpenLevel) {
    // Level 1 stays locked below the open level 2, so the highest open level is not the same as
    // the number of open levels.
    Preferences::Store().SetInt("Level2", 1);
    LevelManagerHandler* list = OpenList();
    EXPECT_EQ(GlobalValue::CurrentLevel(), 2);
    auto button = [&](size_t i) { return list->initObjects[i]->GetComponent<LevelButtonHandler>(); };
    EXPECT_EQ(list->txtDescription->text, "Place 2");
    EXPECT_FALSE(button(0)->imgLock->activeSelf());
    EXPECT_TRUE(button(1)->imgLock->activeSelf());
    // Click reports false when the button does not react, and the current level must then stay at
    // 2.
    EXPECT_FALSE(button(3)->levelButtonObj->Click()) << "a locked level was chosen";
    EXPECT_EQ(GlobalValue::CurrentLevel(), 2);
    button(0)->levelButtonObj->Click();
    EXPECT_EQ(GlobalValue::CurrentLevel(), 0);
    EXPECT_EQ(Borders(list), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(list->txtLevelNo->text, "Level name 0");
    EXPECT_EQ(list->txtDescription->text, "Place 0");
    // Level 0 was chosen just above, but a newly opened list goes back to level 2, the highest
    // open one.
    LevelManagerHandler* again = OpenList();
    EXPECT_EQ(GlobalValue::CurrentLevel(), 2);
    EXPECT_EQ(Borders(again), (std::vector<bool>{false, false, true, false}));
}

// The name text and the border are left unset, so SetValues has to cope with a button that lacks
// them.
TEST_F(LevelListTest, LevelButtonValues) {
    GameObject* go = GameObject::Create("Button");
    auto* b = go->AddComponent<LevelButtonHandler>();
    b->levelButtonObj = go->AddComponent<Button>();
    b->imgLock = GameObject::Create("Lock", &go->transform());
    for (int i = 0; i < 3; ++i) b->stars.push_back(GameObject::Create("Star", &go->transform()));
    // The stars are created visible; the handler hides them in its first frame.
    engine.Step(Time::kFixedStep);
    EXPECT_FALSE(b->stars[0]->activeSelf()) << "stars start hidden";
    // Not unlocked, with two stars: the lock shows and the button is disabled, while stars 0 and 1
    // appear and star 2 stays hidden. The star count does not depend on the lock.
    b->SetValues("Dam", false, 2);
    EXPECT_TRUE(b->imgLock->activeSelf());
    EXPECT_FALSE(b->levelButtonObj->interactable);
    EXPECT_TRUE(b->stars[1]->activeSelf());
    EXPECT_FALSE(b->stars[2]->activeSelf());
}

TEST_F(LevelListTest, ModeButtonsRecordAndMarkTheModeAndSoundsFollowTheSwitch) {
    // An empty object is enough: a click sound is made by creating an object from the template, so
    // finding one named "Click" shows that the sound was made.
    engine.RegisterTemplate("Click", [](GameObject&) {});
    ModeHandler* modes = GameObject::Create("Modes")->AddComponent<ModeHandler>();
    modes->SoundClick = engine.Template("Click");
    for (int i = 0; i < 3; ++i)
        modes->modes.emplace_back().selectedMark = GameObject::Create("Mark", &modes->transform());
    engine.Step(Time::kFixedStep);
    EXPECT_TRUE(modes->modes[0].selectedMark->activeSelf()) << "a fresh install's mode is marked";
    // The choice is stored in the preferences, and the mark moves from mode 0 to mode 2 within the
    // call, without another step.
    EXPECT_TRUE(modes->CallHandler("ModeButtonClick", "2"));
    EXPECT_EQ(Preferences::Store().GetInt("CurrentModeIndexString"), 2);
    EXPECT_FALSE(modes->modes[0].selectedMark->activeSelf());
    EXPECT_TRUE(modes->modes[2].selectedMark->activeSelf());
    modes->ButtonClickSound();  // sound effects off on a fresh install
    EXPECT_EQ(GameObject::Find("Click"), nullptr);
    GlobalValue::SetSoundHandler(1);
    // The same call was silent a moment ago, so the switch must be read at each click and not once
    // at the start.
    modes->ButtonClickSound();
    modes->SelectClickSound();  // no template: nothing
    EXPECT_NE(GameObject::Find("Click"), nullptr);
}

// The adventure window writes statistics as the store does (one formatter): plain
// decimals, never an exponent.
TEST_F(LevelListTest, AdventureStatisticsReadAsInTheStore) {
    // The larger values catch a formatter with six significant digits: it would turn 1234.567 into
    // 1234.57 and 2000000 into 2e+06. 0.1 has no exact float form, so its digits must be rounded
    // to the short text.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},           {12, "12"},           {0.1f, "0.1"}, {2.5f, "2.5"},
        {1234.567f, "1234.567"}, {2000000, "2000000"},
    };
    auto catalogue = std::make_shared<WeaponsAsset>();
    // One weapon in one list is all that the indexes 0, 0 below need.
    catalogue->weaponsData.emplace_back().weaponsList.emplace_back();
    AdventureManager* adventure = GameObject::Create("WinAdventure")->AddComponent<AdventureManager>();
    // The asset shares the catalogue instead of copying it, so the damage written in the loop is
    // what GetSpecifications reads next.
    adventure->weaponsAsset.data = catalogue;
    adventure->DamageSlider = GameObject::Create("Damage")->AddComponent<Text>();
    for (const auto& [value, shown] : cases) {
        catalogue->weaponsData[0].weaponsList[0].Damage = value;
        adventure->GetSpecifications(0, 0);
        EXPECT_EQ(adventure->DamageSlider->text, shown) << value;
    }
}

}  // namespace
