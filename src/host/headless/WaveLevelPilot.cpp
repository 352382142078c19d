/*
 * Makes at most one successful click per Think call, chosen from the scene and the windows found
 * in it. No progress is stored, so a press that finds nothing pressable is tried again on the next
 * call, while wants_ names the awaited step.
 */
#include "host/headless/WaveLevelPilot.h"

#include "campaign/LevelManagerHandler.h"
#include "core/GlobalValue.h"
#include "host/headless/Widgets.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"

void WaveLevelPilot::Think(const std::string& scene) {
    if (scene == "Menu") return MainMenu();
    if (scene != "CharacterSelection") return;
    if (GameObject::Find("WinLevelList")) return LevelList();
    wants_ = "the character selection's SELECT";
    Press("WinCharacterSelection/Panel/btnSelect");
}

// The top panel's back steps toward the main menu from any window over it; on the menu
// itself it would ask to quit, which is declined.
void WaveLevelPilot::MainMenu() {
    wants_ = "the main menu's WAVE LEVELS";
    if (Press("WinExit/Panel/btnNo") || Press("WinMainMenu/btnWaveLevels")) return;
    if (!GameObject::Find("WinMainMenu")) Press("WinTopPanel/Bar/btnBack");
}

void WaveLevelPilot::LevelList() {
    const LevelManagerHandler* list = LevelManagerHandler::Instance.Get();
    if (!list) return;
    const int level = NextLevel(static_cast<int>(list->initObjects.size()));
    wants_ = "level " + std::to_string(level) + " on the level list";
    // Choosing and playing take separate calls: btnPlay is pressed only once CurrentLevel already
    // equals the wanted level.
    if (GlobalValue::CurrentLevel() != level)
        Press("WinLevelList/Levels/Level" + std::to_string(level));
    else
        Press("WinLevelList/btnPlay");
}

// Scans every key instead of stopping at a gap: with count 5 and keys 1 and 3 set to 1, the result
// is 3. A count of 0 or 1 gives 0.
int WaveLevelPilot::NextLevel(int count) {
    int open = 0;
    for (int n = 1; n < count; ++n)
        if (Preferences::Store().GetInt(GlobalValue::LevelKey(n)) == 1) open = n;
    return open;
}

bool WaveLevelPilot::Press(const std::string& path) {
    Button* button = Widgets::Pressable(path);
    return button && button->Click();
}
