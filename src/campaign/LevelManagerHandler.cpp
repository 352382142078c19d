/*
 * Builds one button per level from the LevelListSource that the `manager` component implements,
 * and keeps the border, the detail texts and the stored current level in step. OnCreate does the
 * building: each spawned button reads its open flag from the preferences, and every open one takes
 * over the current level, so the order of the loop decides what starts out highlighted. A click
 * later makes the same updates for the chosen index. Play and Back hand no level to the next
 * scene; the choice is carried by GlobalValue.
 */
#include "campaign/LevelManagerHandler.h"

#include <algorithm>
#include <charconv>

#include "ads/AdMobManager.h"
#include "core/GlobalValue.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Preferences.h"

SNIPER_COMPONENT(LevelManagerHandler)

void LevelManagerHandler::Fields(FieldVisitor& v) {
    v.Field("manager", manager);
    v.Field("levelContainer", levelContainer);
    v.Field("levelBtnTemplate", levelBtnTemplate);
    v.Field("btnPlay", btnPlay);
    v.Field("btnBack", btnBack);
    v.Field("txtCoins", txtCoins);
    v.Field("txtLevelNo", txtLevelNo);
    v.Field("txtDescription", txtDescription);
    v.Field("imgPreview", imgPreview);
    v.Field("nextSceneName", nextSceneName);
    v.Field("backSceneName", backSceneName);
}

const HandlerTable& LevelManagerHandler::Handlers() {
    static const HandlerTable table{
        {"PlayClick", &LevelManagerHandler::PlayClick},
        {"BackClick", &LevelManagerHandler::BackClick},
        {"LevelButtonClick", &LevelManagerHandler::LevelButtonClick},
    };
    return table;
}

void LevelManagerHandler::OnCreate() {
    Instance = this;
    soundManager = FindObjectOfType<SoundManager>();
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgLevelSelectionMusic, true);
    // The cast crosses from the component to the separate interface, so it gives null both for an
    // unset manager and for a component of another kind; either way the list has zero levels.
    source_ = dynamic_cast<const LevelListSource*>(manager.Get());
    if (!source_)
        Log::Warning("LevelManagerHandler on '" + gameObject()->name +
                     "': manager is not set to a wave director with levels; the list is empty");
    const int32_t count = source_ ? source_->LevelCount() : 0;
    initObjects.assign(static_cast<size_t>(std::max(count, 0)), Ref<GameObject>());
    // Written before the loop because SpawnLevelButton reads the flag back to decide whether
    // button 0 is open.
    Preferences::Store().SetInt(LevelKey(0), 1);
    for (int32_t a = 0; a < count; ++a) SpawnLevelButton(a);
    // With levels 0, 1 and 2 of 5 open, the loop has left the current level at 2, so button 2 gets
    // the border. With no levels the stored value lies outside the list, which ShowBorder ignores.
    ShowBorder(GlobalValue::CurrentLevel(), true);
    if (btnPlay) btnPlay->AddListener(this, [this] { PlayClick(); });
    if (btnBack) btnBack->AddListener(this, [this] { BackClick(); });
}

void LevelManagerHandler::SpawnLevelButton(int32_t a) {
    if (!levelBtnTemplate) return;
    GameObject* button =
        GameObject::Spawn(*levelBtnTemplate, levelContainer ? &levelContainer->transform() : nullptr);
    button->name = "Level" + std::to_string(a);  // scripts tell the buttons apart by name
    // Must be stored before ShowBorder below, which finds the button through this list.
    initObjects[static_cast<size_t>(a)] = button;
    LevelButtonHandler* handler = button->GetComponent<LevelButtonHandler>();
    const bool open = Preferences::Store().GetInt(LevelKey(a)) == 1;
    if (handler) handler->SetValues(LevelName(a), open, 0);
    ShowBorder(a, false);
    // The highest open level wins: what the player highlighted last time is not kept.
    if (open) {
        GlobalValue::SetCurrentLevel(a);
        ShowDetails(a);
    }
    if (handler && handler->levelButtonObj)
        handler->levelButtonObj->AddListener(this, [this, a] { LevelButtonClick(a); });
}

void LevelManagerHandler::OnStart() {
    if (txtCoins) txtCoins->text = std::to_string(GlobalValue::TotalCash());
}

void LevelManagerHandler::ShowBorder(int32_t index, bool shown) {
    // Slots stay null when there is no button template, so an index within range is not enough.
    if (index < 0 || static_cast<size_t>(index) >= initObjects.size() ||
        !initObjects[static_cast<size_t>(index)])
        return;
    LevelButtonHandler* handler = initObjects[static_cast<size_t>(index)]->GetComponent<LevelButtonHandler>();
    if (handler && handler->border) handler->border->SetActive(shown);
}

std::string LevelManagerHandler::LevelName(int32_t index) const {
    return source_ && index >= 0 && index < source_->LevelCount() ? source_->LevelName(index) : std::string();
}

void LevelManagerHandler::ShowDetails(int32_t index) {
    const bool known = source_ && index >= 0 && index < source_->LevelCount();
    if (txtLevelNo) txtLevelNo->text = LevelName(index);
    if (txtDescription) txtDescription->text = known ? source_->LevelDescription(index) : std::string();
    if (imgPreview) {
        // A level without a picture switches the image off, so the previous level's place does not
        // stay on show.
        imgPreview->picture = known ? source_->LevelPreview(index) : nullptr;
        imgPreview->SetEnabled(imgPreview->picture != nullptr);
    }
}

void LevelManagerHandler::LevelButtonClick(int32_t index) {
    GlobalValue::SetCurrentLevel(index);
    // Clearing every border means the previously highlighted index need not be remembered.
    for (int32_t i = 0; i < static_cast<int32_t>(initObjects.size()); ++i) ShowBorder(i, false);
    ShowDetails(index);
    ShowBorder(index, true);
}

void LevelManagerHandler::ClickSound() {
    if (soundManager) soundManager->PlayDefaultSound(soundManager->defaultSounds.buttonClickSound);
}

void LevelManagerHandler::PlayClick() {
    AdMobManager::Instance()->ShowInterstitial();
    ClickSound();
    Engine::Get().LoadScene(nextSceneName.name);
}

void LevelManagerHandler::BackClick() {
    ClickSound();
    Engine::Get().LoadScene(backSceneName.name);
}
