#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "campaign/LevelButtonHandler.h"
#include "campaign/LevelListSource.h"
#include "core/GlobalValue.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The level list of the "LevelSelection" scene (template "WinLevelList"): one button per
// level of a wave director, the highlighted level remembered in "CurrentLevel" and the
// open ones in "Level<n>" = 1 ("Level0" is always open). Play loads nextSceneName, Back
// loads backSceneName.
//
// `manager` is the wave director's component; it must implement LevelListSource.
//
// Object paths in the spawned window, for scripts:
//   WinLevelList/Levels/Level<n>  level button n (0, 1, 2, ...)
//   WinLevelList/txtLevelNo       the highlighted level's name (Text)
//   WinLevelList/txtDescription   its place and who comes (Text)
//   WinLevelList/Bank/txtCoins    coins (Text)
//   WinLevelList/btnPlay          Play
//   WinLevelList/btnBack          Back
class LevelManagerHandler : public Component {
public:
    static inline Ref<LevelManagerHandler> Instance;  // the most recently created list

    Ref<Component> manager;
    Ref<GameObject> levelContainer;
    Ref<GameObject> levelBtnTemplate;
    Ref<Button> btnPlay, btnBack;
    Ref<Text> txtCoins, txtLevelNo;
    Ref<Text> txtDescription;  // optional: where the highlighted level is and who comes
    Ref<Image> imgPreview;     // optional: the highlighted level's place
    SceneName nextSceneName = "Loading";
    SceneName backSceneName = "CharacterSelection";
    std::vector<Ref<GameObject>> initObjects;  // the level buttons, by level index
    Ref<SoundManager> soundManager;            // found when created

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    static const HandlerTable& Handlers();

    // Highlights level `index` and remembers it (a locked level's button cannot be pressed).
    void LevelButtonClick(int32_t index);
    void PlayClick();
    void BackClick();

    static std::string LevelKey(int32_t index) { return GlobalValue::LevelKey(index); }

private:
    void SpawnLevelButton(int32_t a);
    void ShowBorder(int32_t index, bool shown);
    std::string LevelName(int32_t index) const;
    // The name, line and picture of the highlighted level.
    void ShowDetails(int32_t index);
    void ClickSound();

    const LevelListSource* source_ = nullptr;
};
