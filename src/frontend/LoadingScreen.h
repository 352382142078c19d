#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"

// What the splash screen and the in-game loading screen share: the authored fields and
// the routine that waits `loadTime`, loads `nextSceneName` in the background and fills
// the bar (progress / 0.9, clamped to 0..1) until the switch. The two differ only in
// their creation step (SplashController, Loading).
class LoadingScreen : public Component {
public:
    bool isSplash = false;    // the app's splash rather than an in-game loading screen
    Ref<ProgressBar> slider;  // the progress bar, 0..1
    SceneName nextSceneName;  // the scene to load
    float loadTime = 0;       // seconds of game time before the load starts
    Ref<SoundManager> soundManager;
    Ref<Image> imgLoading;                         // the picture on the screen
    std::vector<std::shared_ptr<Picture>> sprite;  // entries 0 and 1 alternate

    explicit LoadingScreen(std::string defaultScene) : nextSceneName(std::move(defaultScene)) {}

    void Fields(FieldVisitor& v) override;
    void OnStart() override;

    // The load: waits `loadTime`, then loads with activation held until the reported
    // progress reaches 0.9 exactly, refreshing the bar every frame.
    Routine AsynchronousLoad(std::string sceneToLoad);

protected:
    // Shows sprite[0] when `val` is set, else sprite[1], then inverts `val`.
    void ShowNextPicture(bool& val);
    // Starts the loading music, looping, when a sound manager is known.
    void PlayLoadingMusic();
};
