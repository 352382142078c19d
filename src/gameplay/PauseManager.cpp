/*
 * Drives the pause window: its three exits, and two switches whose labels mirror the sound
 * manager's state. Opening shows the ads and fills the labels from the saved values; each toggle
 * then rewrites only its own label. Home and restart request a scene before closing, while resume
 * just closes and lets the mission go on.
 */
#include "gameplay/PauseManager.h"

#include "audio/SoundManager.h"
#include "core/GlobalValue.h"
#include "gameplay/MissionWindow.h"
#include "platform/engine/CommonHandlers.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SNIPER_COMPONENT(PauseManager)

void PauseManager::Fields(FieldVisitor& v) {
    v.Field("btnHome", btnHome);
    v.Field("btnRestart", btnRestart);
    v.Field("btnResume", btnResume);
    v.Field("btnMusic", btnMusic);
    v.Field("btnSound", btnSound);
    v.Field("txtMusic", txtMusic);
    v.Field("txtSound", txtSound);
}

const HandlerTable& PauseManager::Handlers() {
    // Authored events find these methods by their strings, so a renamed entry has to be renamed in
    // the window's data too.
    static const HandlerTable table({CommonHandlers::Dispose<PauseManager>()},
                                    {
                                        {"OnHomeClick", &PauseManager::OnHomeClick},
                                        {"OnRestartClick", &PauseManager::OnRestartClick},
                                        {"OnResumeClick", &PauseManager::OnResumeClick},
                                        {"MusicHandler", &PauseManager::MusicHandler},
                                        {"SoundHandler", &PauseManager::SoundHandler},
                                        {"InitSoundAndMusic", &PauseManager::InitSoundAndMusic},
                                    });
    return table;
}

void PauseManager::OnCreate() {
    soundManager = SoundManager::Instance();
    // Only the three exits are bound here. The music and sound clicks arrive from the authored
    // window, and a second binding would toggle twice per click, leaving the switch where it was.
    if (btnHome) btnHome->AddListener(this, [this] { OnHomeClick(); });
    if (btnRestart) btnRestart->AddListener(this, [this] { OnRestartClick(); });
    if (btnResume) btnResume->AddListener(this, [this] { OnResumeClick(); });
}

// The switch labels start from the saved switches, not from whatever the layout says.
void PauseManager::OnStart() {
    MissionWindow::ShowOpeningAds();
    InitSoundAndMusic();
}

void PauseManager::InitSoundAndMusic() {
    // Any non-zero saved value reads as on, so 1 shows ON and 0 shows OFF.
    ShowSwitch(txtSound, GlobalValue::SoundHandler() != 0);
    ShowSwitch(txtMusic, GlobalValue::MusicHandler() != 0);
}

// The label shows the state that the toggle returns instead of keeping a copy here, so the two
// cannot drift apart.
void PauseManager::MusicHandler() { ShowSwitch(txtMusic, SoundManager::Instance()->ToggleMusic()); }

void PauseManager::SoundHandler() { ShowSwitch(txtSound, SoundManager::Instance()->ToggleSound()); }

void PauseManager::OnHomeClick() {
    MissionWindow::LeaveFor("Menu");
    Dispose();
}

void PauseManager::OnRestartClick() {
    MissionWindow::LeaveFor(Engine::Get().ActiveSceneName());
    Dispose();
}

void PauseManager::OnResumeClick() {
    Time::SetTimeScale(1);
    Dispose();
}

void PauseManager::Dispose() { MissionWindow::Close(*this); }

// A layout without the label is accepted; the switch itself still works.
void PauseManager::ShowSwitch(const Ref<Text>& label, bool on) {
    if (label) label->text = on ? kOnText : kOffText;
}
