#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/desktop/AdOverlayView.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/Gamepad.h"
#include "host/desktop/ImGuiLayer.h"
#include "host/desktop/InputMapper.h"
#include "host/desktop/OptionsWindow.h"
#include "host/desktop/SaveNotice.h"
#include "host/desktop/SceneRenderer.h"
#include "host/desktop/TextureCache.h"
#include "host/desktop/WidgetRenderer.h"
#include "host/desktop/Window.h"
#include "host/headless/AutoplayBot.h"
#include "host/headless/FrameStats.h"
#include "host/headless/ScriptRunner.h"
#include "platform/engine/Time.h"

struct LaunchOptions;
class App;
class AudioBackend;
class Camera;
class OffscreenTarget;
class SdlAudio;

// The window client: one frame = input, script, engine step, audio, drawing.
// Frame times are the real ones, capped at 1/3 s so a stall does not teleport the world,
// and --seconds and a script's times count them; screenshot runs step a fixed 1/60 s so
// the picture is the same on any machine.
class ClientLoop {
public:
    static constexpr float kMaxFrameStep = 1.0f / 3;
    static constexpr Uint32 kMinimisedSleepMs = 10;
    // Below this time scale a window is open over the scene (pause, results, popups).
    static constexpr float kPlayTimeScale = 0.5f;

    ClientLoop(const LaunchOptions& options, App& app);
    ~ClientLoop();
    ClientLoop(const ClientLoop&) = delete;
    ClientLoop& operator=(const ClientLoop&) = delete;

    // Empty when the window and its renderer are ready, else why not.
    const std::string& error() const { return error_; }
    int Run();

private:
    static int OnWindowEvent(void* self, SDL_Event* event);
    // One frame; false when the loop should end (with exitCode_ set).
    bool Frame();
    // The frame after input and script: step, sound, drawing.
    bool Advance();
    void PollEvents();
    bool RunScript();
    // A script's pad or pad-axis step, on a virtual controller attached at the first; what
    // went wrong, or "".
    std::string PlayPad(const Script::Step& step);
    std::string AttachScriptPad();
    // The autoplay bot's turn; false when its run is over (exitCode_ set).
    bool RunBot();
    // Whether the view follows the mouse this frame, and how far a count turns it.
    void UpdateLook();
    float LookScale(const Camera& view) const;
    // Stops the game clock while a full-screen ad is up, and lets go of held input as it comes.
    void HoldGameUnderAd();
    // The player's bindings: settings.json's, then the options' own keys.
    KeyBindings Bindings();
    // The controller's: the defaults, then the options' own.
    PadBindings PadButtons();
    // Puts the options to work (look, scope button, keys, sound, window).
    void ApplyOptions();
    void DrawOptions();
    // Music and effects at the options' volumes, silent while unfocused if so chosen.
    void ApplyVolumes();
    // The sun's shadows and the UI scale (the command line's --shadows and --ui-scale over the
    // saved choices) and the combat read-outs' crosshair and colours.
    void ApplyLooks();
    // What the command line set over the saved options for this run.
    OptionsWindow::Forced Forced() const;
    // Waits out the rest of the frame under the options' frame cap.
    void HoldFrameCap(uint64_t frameStart) const;
    void LogOptionWarnings();
    void Draw(int width, int height);
    // Draws the frame into the window and shows it.
    void Present();
    // Draws the frame off screen and writes the PNG.
    void Shoot();
    float NextStep();

    const LaunchOptions& options_;
    App& app_;
    bool screenshot_;
    // Screenshot runs keep to the defaults, so the picture is the same for everyone.
    DesktopOptions desktop_;
    Window window_;
    OptionsWindow optionsWindow_;
    KeyBindings bindings_;
    PadBindings padBindings_;
    std::optional<TextureCache> textures_;
    std::optional<SceneRenderer> scene_;
    std::optional<ImGuiLayer> imgui_;
    std::optional<WidgetRenderer> widgets_;
    std::optional<AdOverlayView> ads_;
    std::optional<SaveNotice> saveNotice_;
    std::optional<InputMapper> input_;
    Gamepad gamepad_;
    float lastStep_ = Time::kFixedStep;
    std::unique_ptr<OffscreenTarget> offscreen_;
    std::unique_ptr<SdlAudio> audio_;
    AudioBackend* previousAudio_ = nullptr;
    std::optional<ScriptRunner> script_;
    SDL_Joystick* scriptPad_ = nullptr;
    std::optional<AutoplayBot> bot_;
    bool botFinished_ = false;
    FrameStats stats_;
    std::vector<Rect> mustSee_;  // what the banners keep clear of, gathered each frame
    std::string error_;
    int64_t frames_ = 0;
    double stepped_ = 0;  // seconds of steps so far, for --seconds
    int64_t screenshotFrame_ = 0;
    uint64_t lastCounter_ = 0;
    int exitCode_ = 0;
    bool polling_ = false;
    bool inWatchFrame_ = false;
    bool closeRequested_ = false;
    bool optionsShown_ = false;
    bool focused_ = true;
};
