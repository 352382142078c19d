/*
 * OnStart launches the routine that waits, loads the next scene and drives the bar. The picture
 * and music helpers are not called here; they serve the creation steps of derived screens.
 */
#include "frontend/LoadingScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/math/Math.h"

void LoadingScreen::Fields(FieldVisitor& v) {
    v.Field("isSplash", isSplash);
    v.Field("slider", slider);
    v.Field("nextSceneName", nextSceneName);
    v.Field("loadTime", loadTime);
    v.Field("soundManager", soundManager);
    v.Field("imgLoading", imgLoading);
    v.Field("sprite", sprite);
}

void LoadingScreen::OnStart() { StartRoutine("AsynchronousLoad", AsynchronousLoad(nextSceneName.name)); }

// The name is taken by value so the coroutine owns its copy across suspensions; a reference could
// dangle by the time the wait ends.
Routine LoadingScreen::AsynchronousLoad(std::string sceneToLoad) {
    co_await Wait::Seconds(loadTime);
    std::shared_ptr<AsyncOperation> load = Engine::Get().LoadSceneAsync(sceneToLoad);
    // Holds back the scene switch until the loop sees progress at 0.9f; the loop then keeps
    // running until isDone.
    load->allowSceneActivation = false;
    // The first pass runs in the frame the load starts.
    while (!load->isDone) {
        // Progress 0.45 shows as half a bar and 0.9 as a full one.
        if (slider) slider->SetValue(Math::Clamp01(load->progress / 0.9f));
        if (load->progress == 0.9f) load->allowSceneActivation = true;
        co_await Wait::NextFrame();
    }
}

void LoadingScreen::ShowNextPicture(bool& val) {
    if (sprite.size() < 2) {
        Log::Warning("Loading screen on '" + gameObject()->name +
                     "' needs two pictures in 'sprite' to alternate; it has " +
                     std::to_string(sprite.size()) + ".");
    } else if (imgLoading) {
        imgLoading->picture = val ? sprite[0] : sprite[1];
    }
    // Flips even when no picture was shown, so the choice alternates with each call: false picks
    // sprite[1], the next call sprite[0].
    val = !val;
}

void LoadingScreen::PlayLoadingMusic() {
    if (soundManager) soundManager->StartMusic(soundManager->defaultSounds.bgLoading, true);
}
