/*
 * Drives the character shop through its click handlers and checks the saved choice, ownership,
 * coins and which of the two buttons is shown. Open builds the window around a list of four
 * characters, and each test then browses, buys or selects. Ownership is stored in the preferences
 * under the character's index as text, so "2" set to 1 means character 2 is owned. The last test
 * follows those same keys into the mission, where they decide which weapon slots the player has.
 */
#include <gtest/gtest.h>

#include "core/CoinManager.h"
#include "core/GlobalValue.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/Engine.h"
#include "platform/fps/PlayerWeapons.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/prefs/Preferences.h"
#include "support/LogCapture.h"
#include "weapons/CharacterSelectionHandler.h"
#include "weapons/Unlok_Wepons.h"

namespace {

// Four characters: 0 free, 1 for 300, 2 for 500, 3 for 1000 coins.
class CharacterSelectionTest : public ::testing::Test {
protected:
    // Builds a new window on each call, so what a test wants to find saved has to be stored before
    // calling it.
    CharacterSelectionHandler* Open() {
        engine.RegisterTemplate("Model", [](GameObject&) {});
        auto list = std::make_shared<CharacterSelection>();
        const int prices[] = {0, 300, 500, 1000};
        for (int i = 0; i < 4; ++i) {
            Characters c;
            c.name = "Hero " + std::to_string(i);
            c.price = prices[i];
            c.power = 10.0f * i;
            c.characterTemplate = engine.Template("Model");
            list->characters.push_back(c);
        }
        GameObject* root = GameObject::Create("WinCharacterSelection");
        // Kept inactive while the fields are filled in, so the handler does not come alive with
        // its list, buttons and labels still unset.
        root->SetActive(false);
        handler = root->AddComponent<CharacterSelectionHandler>();
        handler->characterSelection.data = list;
        auto button = [&](const char* name) {
            return GameObject::Create(name, &root->transform())->AddComponent<Button>();
        };
        handler->btnSelect = button("btnSelect");
        handler->btnBuy = button("btnBuy");
        handler->btnLeft = button("btnLeft");
        handler->btnRight = button("btnRight");
        handler->txtTotalCoins = GameObject::Create("Coins", &root->transform())->AddComponent<Text>();
        handler->txtWeaponName = GameObject::Create("Name", &root->transform())->AddComponent<Text>();
        handler->txtPower = GameObject::Create("Power", &root->transform())->AddComponent<Slider>();
        handler->txtPower->maxValue = 100;
        root->SetActive(true);
        Frame();
        return handler;
    }

    bool SelectShown() const { return handler->btnSelect->gameObject()->activeSelf(); }
    bool BuyShown() const { return handler->btnBuy->gameObject()->activeSelf(); }
    void Frame() { engine.Step(Time::kFixedStep); }

    Engine engine;
    LogCapture log;
    CharacterSelectionHandler* handler = nullptr;
};

TEST_F(CharacterSelectionTest, OpensOnTheSavedChoiceAndAlwaysOwnsTheFirst) {
    GlobalValue::SetSelectedWeapon(2);
    Open();
    EXPECT_EQ(ScreenManager::Instance()->screens, Screens::WeaponCategory);
    EXPECT_EQ(handler->selectedIndex, 2);
    EXPECT_EQ(handler->txtWeaponName->text, "Hero 2");
    // Power is 10 times the index, so character 2 shows 20 on a slider that goes up to 100.
    EXPECT_FLOAT_EQ(handler->txtPower->value(), 20);
    EXPECT_EQ(Preferences::Store().GetInt("0"), 1);
    EXPECT_TRUE(BuyShown());
    EXPECT_FALSE(SelectShown());
}

TEST_F(CharacterSelectionTest, SavedChoiceBeyondTheListFallsBackToTheFirstWithAWarning) {
    // Valid indices are 0 to 3: 4 is the first one past the end, 1000 lies far beyond it and -1 is
    // below the start.
    for (int saved : {4, 1000, -1}) {
        GlobalValue::SetSelectedWeapon(saved);
        Open();
        EXPECT_EQ(handler->selectedIndex, 0) << saved;
        EXPECT_EQ(handler->txtWeaponName->text, "Hero 0") << saved;
        EXPECT_NE(handler->character.Get(), nullptr) << saved;
        EXPECT_TRUE(SelectShown()) << saved;
        EXPECT_TRUE(log.Contains("\"SelectedWeapon\" is " + std::to_string(saved))) << saved;
        EXPECT_EQ(GlobalValue::SelectedWeapon(), saved);  // kept until the player selects
        handler->SelectClick();
        EXPECT_EQ(GlobalValue::SelectedWeapon(), 0);
        // Selecting closes the window; this frame lets it go before the next round opens another
        // of the same name.
        Frame();
    }
}

TEST_F(CharacterSelectionTest, LeftAndRightWrapAround) {
    Open();
    // From 0 a step left lands on 3, the last index; the step right below goes from 3 back to 0.
    handler->LeftClick();
    EXPECT_EQ(handler->selectedIndex, 3);
    EXPECT_EQ(handler->txtWeaponName->text, "Hero 3");
    handler->RightClick();
    EXPECT_EQ(handler->selectedIndex, 0);
    EXPECT_TRUE(SelectShown());  // free
    EXPECT_EQ(Preferences::Store().GetString("SelectedWeapon"), "");
}

TEST_F(CharacterSelectionTest, BuyGoesThroughTheLiveCounterSoALaterCoinWriteKeepsIt) {
    GlobalValue::SetTotalCash(800);
    // Created after the cash is stored, so the counter starts from 800; buying character 2 for 500
    // leaves 300.
    CoinManager* coins = GameObject::Create("Coins")->AddComponent<CoinManager>();
    Open();
    handler->CharacterButtonClick(2);
    handler->btnBuy->Click();
    EXPECT_EQ(coins->Coin(), 300);
    EXPECT_EQ(GlobalValue::TotalCash(), 300);
    EXPECT_EQ(handler->txtTotalCoins->text, "300");
    EXPECT_TRUE(log.Contains("Total Coins: 300"));
    EXPECT_EQ(Preferences::Store().GetInt("2"), 1);
    EXPECT_TRUE(SelectShown());
    EXPECT_FALSE(BuyShown());

    // 300 + 50 = 350. Had the purchase changed only the stored cash, the counter would still hold
    // 800 and this write would store 850, handing the price back.
    coins->SetCoin(coins->Coin() + 50);  // a mission reward, say
    EXPECT_EQ(GlobalValue::TotalCash(), 350);

    handler->btnBuy->Click();  // owned: nothing more is charged
    EXPECT_EQ(coins->Coin(), 350);
}

TEST_F(CharacterSelectionTest, TooFewCoinsChangeNothingAndExactlyEnoughLeavesZero) {
    // One coin short of character 1's price of 300. The second try runs in the same window, so the
    // purchase must go by the cash at the time of the click, not at opening.
    GlobalValue::SetTotalCash(299);
    Open();
    handler->RightClick();
    handler->BuyClick();
    EXPECT_EQ(GlobalValue::TotalCash(), 299);
    EXPECT_EQ(Preferences::Store().GetInt("1"), 0);
    EXPECT_TRUE(BuyShown());
    GlobalValue::SetTotalCash(300);
    handler->BuyClick();
    EXPECT_EQ(GlobalValue::TotalCash(), 0);
    EXPECT_EQ(Preferences::Store().GetInt("1"), 1);
}

TEST_F(CharacterSelectionTest, SelectSavesTheChoiceAndClosesTheWindow) {
    Open();
    handler->CharacterButtonClick(3);
    handler->SelectClick();
    Frame();
    EXPECT_EQ(GlobalValue::SelectedWeapon(), 3);
    EXPECT_EQ(GameObject::Find("WinCharacterSelection"), nullptr);
}

TEST(UnlokWepons, OwnedCharactersOwnTheirSlotsAndTheChosenOneStartsOneSlotUp) {
    Engine engine;
    Preferences::Store().SetInt("0", 1);
    Preferences::Store().SetInt("2", 1);
    GlobalValue::SetSelectedWeapon(2);
    GameObject* player = GameObject::Create("Player");
    // Inactive until all five slots are listed, because the slots are handed out on activation:
    // the results below are read without stepping a frame.
    player->SetActive(false);
    auto* weapons = player->AddComponent<PlayerWeapons>();
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = GameObject::Create("Slot" + std::to_string(i), &player->transform());
        slot->AddComponent<WeaponBehavior>();
        weapons->weaponOrder.push_back(slot);
    }
    player->AddComponent<Unlok_Wepons>();
    player->SetActive(true);
    std::vector<bool> owned;
    for (int i = 0; i < 5; ++i) owned.push_back(weapons->WeaponAt(i)->haveWeapon);
    // Characters 0 and 2 are owned and give slots 0 and 2. The chosen character 2 starts with slot
    // 2 + 1 = 3, which therefore has to be owned as well.
    EXPECT_EQ(owned, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_EQ(weapons->firstWeapon, 3);
}

}  // namespace
