/*
 * Runs the character window as a loop around InitCharacter, which the arrows, the row of buttons
 * and the opening all go through to swap the model, fill the bars and choose between SELECT and
 * BUY. selectedIndex is what buying and selecting act on, so the click handlers keep it in step
 * with the character on show. The unlock flag in the list is a copy of the saved key, refreshed on
 * each show and read by BuyClick. Widgets, sounds and the list itself may be unset, and the code
 * then skips them.
 */
#include "weapons/CharacterSelectionHandler.h"

#include "core/CoinManager.h"
#include "core/GlobalValue.h"
#include "core/StoreWallet.h"
#include "frontend/UIManager.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"
#include "weapons/CharacterButton.h"
#include "weapons/ChildObjects.h"

SNIPER_COMPONENT(CharacterSelectionHandler)

void CharacterSelectionHandler::Fields(FieldVisitor& v) {
    Singleton<CharacterSelectionHandler>::Fields(v);
    v.Field("characterSelection", characterSelection);
    v.Field("spawnPos", spawnPos);
    v.Field("characterButtonContainer", characterButtonContainer);
    v.Field("characterButtonTemplate", characterButtonTemplate);
    v.Field("btnSelect", btnSelect);
    v.Field("btnLeft", btnLeft);
    v.Field("btnRight", btnRight);
    v.Field("btnBuy", btnBuy);
    v.Field("btnBack", btnBack);
    v.Field("txtTotalCoins", txtTotalCoins);
    v.Field("txtPlayerPrice", txtPlayerPrice);
    v.Field("txtWeaponName", txtWeaponName);
    v.Field("txtPower", txtPower);
    v.Field("txtDamage", txtDamage);
    v.Field("txtFireRate", txtFireRate);
    v.Field("txtStability", txtStability);
    v.Field("nextSceneName", nextSceneName);
    v.Field("backSceneName", backSceneName);
}

std::string CharacterSelectionHandler::UnlockKey(int index) {
    // The list position is the only identity in the key, so reordering the characters in the asset
    // hands a player's purchases to different ones.
    return GlobalValue::UnlockWeaponString + std::to_string(index);
}

void CharacterSelectionHandler::OnSingletonCreate() {
    if (btnSelect) btnSelect->AddListener(this, [this] { SelectClick(); });
    if (btnLeft) btnLeft->AddListener(this, [this] { LeftClick(); });
    if (btnRight) btnRight->AddListener(this, [this] { RightClick(); });
    if (btnBuy) btnBuy->AddListener(this, [this] { BuyClick(); });
    if (btnBack) btnBack->AddListener(this, [this] { BackClick(); });
    screenManager = ScreenManager::Instance();
    // Closed before the menu is spawned, so a menu of this same type (a scene that opens
    // on the character selection) registers as the new instance.
    screenManager->SetBackStep(Screens::WeaponCategory, this, [this] {
        // The window goes first and the menu follows; see the note above on why the order matters.
        Dispose();
        UIManager::Instance()->InitMenu();
    });
    soundManager = FindObjectOfType<SoundManager>();
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgCharacterSelectionMusic, true);
}

void CharacterSelectionHandler::OnStart() {
    SetScreen(Screens::WeaponCategory);
    if (txtTotalCoins)
        txtTotalCoins->text = std::to_string(StoreWallet::Balance(FindObjectOfType<CoinManager>()));
    // Must come before InitCharacterButton, which ends by showing the character at this index.
    selectedIndex = SavedChoice();
    // Written before anything is shown, because InitCharacter reads this key to decide between
    // SELECT and BUY. Later, the first character would open as locked if it has a price.
    Preferences::Store().SetInt(UnlockKey(0), 1);
    InitCharacterButton();
}

const HandlerTable& CharacterSelectionHandler::Handlers() {
    static const HandlerTable table(
        {CommonHandlers::Dispose<CharacterSelectionHandler>()},
        {
            {"SelectClick", &CharacterSelectionHandler::SelectClick},
            {"LeftClick", &CharacterSelectionHandler::LeftClick},
            {"RightClick", &CharacterSelectionHandler::RightClick},
            {"BuyClick", &CharacterSelectionHandler::BuyClick},
            {"BackClick", &CharacterSelectionHandler::BackClick},
            {"CharacterButtonClick", &CharacterSelectionHandler::CharacterButtonClick},
        });
    return table;
}

std::vector<Characters>* CharacterSelectionHandler::List() const {
    // Null without an asset. Count then gives 0, and the index checks against Count keep the other
    // methods from following the null.
    return characterSelection ? &characterSelection->characters : nullptr;
}

int CharacterSelectionHandler::Count() const { return List() ? static_cast<int>(List()->size()) : 0; }

void CharacterSelectionHandler::InitCharacterButton() {
    // Spawns one button per character. The list is followed without a check inside the callback
    // because it runs only for i below Count, which means that the list exists.
    ChildObjects::SpawnRow(characterButtonTemplate, characterButtonContainer.Get(),
                           static_cast<size_t>(Count()), [this](size_t i, GameObject& button) {
                               auto* view = button.GetComponentInChildren<CharacterButton>(true);
                               if (!view) return;
                               const Characters& c = (*List())[i];
                               if (view->txtName) view->txtName->text = c.name;
                               if (view->imgPortrait) view->imgPortrait->picture = c.portrait;
                               // Copied into the click handler by value, since i is gone by the
                               // time the button is pressed.
                               const int index = static_cast<int>(i);
                               if (view->btnCharacter)
                                   view->btnCharacter->AddListener(
                                       this, [this, index] { CharacterButtonClick(index); });
                           });
    // Outside the row's callback, so the opening character appears even when there is no button
    // template.
    InitCharacter(selectedIndex);
}

// A saved choice beyond the list (a list that shrank, a hand edit) would leave the stand
// empty and SELECT keeping the bad index: the first character stands in. The saved value
// is left as it is until the player selects.
int CharacterSelectionHandler::SavedChoice() const {
    const int32_t saved = GlobalValue::SelectedWeapon();
    // With an empty list the saved number is returned unchanged and without a warning;
    // InitCharacter then ignores it. With 4 characters, a saved 3 is kept, while 4 or -1 falls
    // through to the warning and gives 0.
    if (Count() == 0 || (saved >= 0 && saved < Count())) return saved;
    Log::Warning("Saved \"" + std::string(GlobalValue::selectedWeaponString) + "\" is " +
                 std::to_string(saved) + ", but there are " + std::to_string(Count()) +
                 " characters; the first one is shown");
    return 0;
}

void CharacterSelectionHandler::InitCharacter(int index) {
    // An index from a bound button or a script that is beyond the list changes nothing.
    if (index < 0 || index >= Count()) return;
    Characters& c = (*List())[index];
    if (character) GameObject::Destroy(character.Get());
    // Cleared at once, so a character without a template leaves no reference to the destroyed
    // model for the next call or for Dispose.
    character = nullptr;
    currentSelectedCharacter = index;
    if (c.characterTemplate) {
        // The stand only lends its position and rotation. Without one, the model spawns with the
        // template's defaults.
        const Transform* at = spawnPos ? &spawnPos->transform() : nullptr;
        character = at ? GameObject::Spawn(*c.characterTemplate, at->position(), at->rotation())
                       : GameObject::Spawn(*c.characterTemplate);
    }
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.panelActiveSound);
    InitPower(index);
    if (txtPlayerPrice) txtPlayerPrice->text = std::to_string(c.price);
    // Only a stored 1 counts as owned. The flag has to be fresh here because BuyClick trusts it
    // and does not read the key again.
    c.unlock = Preferences::Store().GetInt(UnlockKey(index)) == 1;
    // A free character can be selected without ever having its key written: price 0 shows SELECT,
    // price 500 with no key shows BUY.
    ButtonHandler(c.price <= 0 || c.unlock);
}

void CharacterSelectionHandler::InitPower(int index_) {
    // Does no range check of its own. The index must already be known to be in the list, as it is
    // when InitCharacter calls.
    const Characters& c = (*List())[index_];
    if (txtWeaponName) txtWeaponName->text = c.name;
    if (txtPower) txtPower->SetValue(c.power);
    if (txtDamage) txtDamage->SetValue(c.damage);
    if (txtFireRate) txtFireRate->SetValue(c.fireRate);
    if (txtStability) txtStability->SetValue(c.stability);
}

void CharacterSelectionHandler::ButtonHandler(bool val) {
    if (btnSelect) btnSelect->gameObject()->SetActive(val);
    if (btnBuy) btnBuy->gameObject()->SetActive(!val);
}

void CharacterSelectionHandler::UnlockWeapon(int index_) {
    // Saves the ownership, then updates the copy in the list, so a second press of BUY on the same
    // character finds it unlocked without a reload.
    Preferences::Store().SetInt(UnlockKey(index_), 1);
    if (index_ >= 0 && index_ < Count()) (*List())[index_].unlock = true;
    ButtonHandler(true);
}

void CharacterSelectionHandler::SetScreen(Screens screen_) {
    // Fetched here if creation left it unset, since the next line follows the pointer.
    if (!screenManager) screenManager = ScreenManager::Instance();
    screenManager->screens = screen_;
}

void CharacterSelectionHandler::CharacterButtonClick(int index) {
    // InitCharacter ignores an index outside the list, and the check below matches it, so a bad
    // index from a script changes neither the model nor the selection.
    InitCharacter(index);
    if (index >= 0 && index < Count()) selectedIndex = index;
}

void CharacterSelectionHandler::RightClick() {
    if (Count() == 0) return;
    // Wraps past the end: with 4 characters, 2 goes to 3 and 3 goes to 0.
    selectedIndex = selectedIndex + 1 >= Count() ? 0 : selectedIndex + 1;
    InitCharacter(selectedIndex);
}

void CharacterSelectionHandler::LeftClick() {
    if (Count() == 0) return;
    // Wraps the other way: with 4 characters, 0 goes to 3. An index beyond the list also lands on
    // the last one.
    selectedIndex = selectedIndex <= 0 || selectedIndex > Count() ? Count() - 1 : selectedIndex - 1;
    InitCharacter(selectedIndex);
}

void CharacterSelectionHandler::BuyClick() {
    ClickSound();
    if (selectedIndex < 0 || selectedIndex >= Count()) return;
    const Characters& c = (*List())[selectedIndex];
    CoinManager* coins = FindObjectOfType<CoinManager>();
    // The unlock test stands first, so an owned character is never charged again. When Pay
    // refuses, nothing is unlocked and the window stays as it was.
    if (c.unlock || !StoreWallet::Pay(coins, c.price)) return;
    // Read back after paying, so the label shows what is left and not the earlier total.
    const int32_t total = StoreWallet::Balance(coins);
    Log::Info("Total Coins: " + std::to_string(total));
    if (txtTotalCoins) txtTotalCoins->text = std::to_string(total);
    UnlockWeapon(selectedIndex);
}

void CharacterSelectionHandler::SelectClick() {
    ClickSound();
    // Saved before the mission selection opens and this window goes. Until this point browsing and
    // buying leave the saved choice alone.
    GlobalValue::SetSelectedWeapon(selectedIndex);
    UIManager::Instance()->InitMaps();
    Dispose();
}

void CharacterSelectionHandler::BackClick() {
    ClickSound();
    Engine::Get().LoadScene(backSceneName.name);
}

void CharacterSelectionHandler::Dispose() {
    // The model is spawned without this window as its parent, so destroying the window would not
    // take it along.
    if (character) GameObject::Destroy(character.Get());
    GameObject::Destroy(gameObject());
}

void CharacterSelectionHandler::ClickSound() {
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.buttonClickSound);
}
