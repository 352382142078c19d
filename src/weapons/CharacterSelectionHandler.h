#pragma once
// The character selection window (template "WinCharacterSelection"). Object paths for
// scripts, from the window root:
//   WinCharacterSelection/Panel/btnLeft, btnRight       step through the characters
//   WinCharacterSelection/Panel/btnBuy                  buy the shown character with coins
//   WinCharacterSelection/Panel/btnSelect               choose it and go on to the missions
//   WinCharacterSelection/Panel/btnBack                 back to the menu scene
//   WinCharacterSelection/Panel/txtWeaponName, txtPlayerPrice, txtTotalCoins
//   WinCharacterSelection/Characters/CharacterButton<n>  character n (spawned)
#include <string>

#include "audio/SoundManager.h"
#include "core/Singleton.h"
#include "frontend/ScreenManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "weapons/CharacterSelection.h"

// Shows one character at a time on a stand with four statistic bars; left / right and
// the row of buttons step through them, a locked one is bought with coins, and select
// saves the choice ("SelectedWeapon") and opens the mission selection. Ownership is one
// saved integer per character, keyed by its bare index ("0", "1", ...); character 0 is
// always owned.
// Handlers: SelectClick, LeftClick, RightClick, BuyClick, BackClick, CharacterButtonClick "n", Dispose.
class CharacterSelectionHandler : public Singleton<CharacterSelectionHandler> {
public:
    Asset<CharacterSelection> characterSelection;
    Ref<GameObject> spawnPos;
    Ref<GameObject> characterButtonContainer;
    Ref<GameObject> characterButtonTemplate;  // template carrying CharacterButton
    Ref<Button> btnSelect, btnLeft, btnRight, btnBuy, btnBack;
    Ref<Text> txtTotalCoins, txtPlayerPrice, txtWeaponName;
    Ref<Slider> txtPower, txtDamage, txtFireRate, txtStability;
    SceneName nextSceneName = "LevelSelection";
    SceneName backSceneName = "MainMenu";  // loaded by the back button

    int selectedIndex = 0;
    Ref<GameObject> character;  // the model on the stand
    int currentSelectedCharacter = 0;
    Ref<ScreenManager> screenManager;  // found when created
    Ref<SoundManager> soundManager;    // found when created

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    void InitCharacterButton();
    void InitCharacter(int index);
    void InitPower(int index_);
    // true: select shown, buy hidden; false: the other way round.
    void ButtonHandler(bool val);
    void UnlockWeapon(int index_);
    void SetScreen(Screens screen_);

    void CharacterButtonClick(int index);
    void RightClick();
    void LeftClick();
    // Charges the price through the live coin counter (else the saved total), so a later
    // counter write cannot bring the coins back.
    void BuyClick();
    void SelectClick();
    void BackClick();
    void Dispose();

    static std::string UnlockKey(int index);

protected:
    void OnSingletonCreate() override;

private:
    std::vector<Characters>* List() const;
    int Count() const;
    // The saved choice, or 0 (with a warning) when it names no character.
    int SavedChoice() const;
    void ClickSound();
};
