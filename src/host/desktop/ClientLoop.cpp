#include "host/desktop/ClientLoop.h"

#include <algorithm>
#include <cstdio>

#include "host/desktop/LayoutAudit.h"
#include "host/desktop/OffscreenTarget.h"
#include "host/desktop/SdlAudio.h"
#include "host/headless/App.h"
#include "host/headless/ExitCodes.h"
#include "platform/ads/AdOverlay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/PlayerCharacter.h"
#include "platform/fps/PlayerInput.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/RectLayout.h"
#include "shooting/CombatHud.h"
#include "shooting/ScopeHandler.h"

namespace {
// The command line goes over the saved options.
Window::Options WindowOptions(const LaunchOptions& o, const DesktopOptions::Values& saved) {
    Window::Options w;
    // An explicit width wins, then the screenshot's fixed default, then the saved one, so a
    // picture's size does not depend on the player's options.
    w.width = o.width.value_or(o.screenshot ? 1280 : saved.width);
    w.height = o.height.value_or(o.screenshot ? 720 : saved.height);
    // Asking for a window beats both the fullscreen switch and the saved setting.
    w.fullscreen = !o.windowed && (o.fullscreen || saved.fullscreen);
    w.vsync = o.vsync.value_or(saved.vsync);
    w.hidden = o.screenshot.has_value();
    return w;
}

DesktopOptions OpenOptions(const LaunchOptions& o) {
    const std::filesystem::path& dataDir = Preferences::Store().DataDir();
    if (o.screenshot || dataDir.empty()) return DesktopOptions();
    // A data folder given on the command line is a sandbox: its options stay in it.
    const std::filesystem::path configDir = o.dataDir ? dataDir : DesktopOptions::DefaultDir();
    if (configDir.empty()) return DesktopOptions::Open(dataDir);
    return DesktopOptions::Open(configDir, dataDir);
}
}  // namespace

ClientLoop::ClientLoop(const LaunchOptions& options, App& app)
    : options_(options),
      app_(app),
      screenshot_(options.screenshot.has_value()),
      desktop_(OpenOptions(options)),
      window_(WindowOptions(options, desktop_.values())) {
    LogOptionWarnings();
    if (!window_.ok()) {
        error_ = window_.error();
        return;
    }
    // Content folders made for tests have no icon; a shipped one that cannot be read is a fault.
    const std::filesystem::path icon = App::ContentDir(options) / "pictures" / "window_icon.png";
    if (std::filesystem::exists(icon) && !window_.SetIcon(icon))
        Log::Warning("No window icon: cannot read " + icon.string());
    textures_.emplace(App::ContentDir(options));
    scene_.emplace(*textures_);
    if (!scene_->ok()) {
        error_ = scene_->error();
        return;
    }
    imgui_.emplace(window_.handle(), window_.context());
    widgets_.emplace(*textures_, imgui_->fonts());
    ads_.emplace(imgui_->fonts());
    saveNotice_.emplace(imgui_->fonts());
    input_.emplace(KeyBindings(), *widgets_);  // the bindings come with the options below
    if (screenshot_) {
        offscreen_ =
            std::make_unique<OffscreenTarget>(options.width.value_or(1280), options.height.value_or(720));
        if (!offscreen_->ok()) error_ = "cannot create an off-screen framebuffer for the screenshot";
        screenshotFrame_ = static_cast<int64_t>(options.at.value_or(0) / Time::kFixedStep + 0.5);
    } else {
        // Controllers plugged in arrive as events, the ones already there too.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("No game controllers: ") + SDL_GetError());
        audio_ = std::make_unique<SdlAudio>(App::ContentDir(options));
        if (!audio_->ok()) {
            const std::string& said = audio_->backEndSaid();
            Log::Warning("No sound: " + audio_->error() + (said.empty() ? "" : " (" + said + ")"));
            audio_.reset();
        } else if (!audio_->backEndSaid().empty()) {
            Log::Warning("Sound: " + audio_->backEndSaid());
        }
    }
    ApplyOptions();
    if (app_.script()) {
        script_.emplace(*app_.script(), app_.engine(),
                        screenshot_ ? ScriptRunner::Clock::FixedSteps : ScriptRunner::Clock::RealTime);
        script_->SetPad([this](const Script::Step& step) { return PlayPad(step); });
        // Plugged in before the first press, so the game has opened it by then.
        for (const Script::Step& step : app_.script()->steps())
            if (step.op == Script::Op::PadButton || step.op == Script::Op::PadAxis) {
                if (const std::string error = AttachScriptPad(); !error.empty()) Log::Warning(error);
                break;
            }
    }
    if (options.autoplay) bot_.emplace(AutoplayBot::FromOptions(options, app.seed()), app.engine());
}

ClientLoop::~ClientLoop() {
    Services::SetOptionsHandler(nullptr);
    if (scriptPad_) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(scriptPad_);
        SDL_JoystickClose(scriptPad_);
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    if (!screenshot_ && window_.ok()) SDL_DelEventWatch(&ClientLoop::OnWindowEvent, this);
    if (audio_) AudioSystem::Install(previousAudio_);
}

int ClientLoop::Run() {
    // Nobody presses an ad's close button in a screenshot run: ads close by themselves.
    AdOverlay::SetHeadless(screenshot_);
    if (audio_) {
        previousAudio_ = AudioSystem::Backend();
        AudioSystem::Install(audio_.get());
    }
    // Resizing can hold the event loop (a modal loop on some platforms): keep drawing from there.
    if (!screenshot_) SDL_AddEventWatch(&ClientLoop::OnWindowEvent, this);
    Services::SetOptionsHandler([this] { optionsWindow_.Open(desktop_.values(), Forced()); });
    lastCounter_ = SDL_GetPerformanceCounter();
    while (Frame()) {
    }
    desktop_.Flush();
    LogOptionWarnings();
    if (bot_ && !botFinished_)
        exitCode_ = bot_->Finish(options_.autoplayReport,
                                 screenshot_ ? "the screenshot was taken" : "the window was closed");
    app_.Flush();
    if (options_.stats) std::printf("%s\n", stats_.Report().c_str());
    return exitCode_;
}

int ClientLoop::OnWindowEvent(void* self, SDL_Event* event) {
    auto* client = static_cast<ClientLoop*>(self);
    // Only from inside the event pump (where a platform's resize loop holds us), and never
    // nested: the frame then runs without polling again.
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED &&
        client->polling_ && !client->inWatchFrame_) {
        client->inWatchFrame_ = true;
        client->Advance();
        client->inWatchFrame_ = false;
    }
    return 0;
}

float ClientLoop::NextStep() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // The first interval starts in Run and not at an earlier frame, so it is left out of the
    // statistics.
    if (frames_ > 0) stats_.Add(seconds * 1000.0, app_.engine().ActiveSceneName());
    // A screenshot run ignores the clock, so its frames do not depend on how fast the machine
    // draws.
    if (screenshot_) return Time::kFixedStep;
    // Caps the step after a long stall, so one frame cannot carry the game far ahead.
    return std::min(static_cast<float>(seconds), kMaxFrameStep);
}

bool ClientLoop::Frame() {
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    polling_ = true;
    PollEvents();
    polling_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        Services::Quit();
    }
    if (!RunScript()) {
        // A script that quits before the asked time still leaves its picture behind.
        if (screenshot_ && exitCode_ == kExitOk) Shoot();
        return false;
    }
    if (!RunBot()) return false;
    UpdateLook();
    const bool more = Advance();
    HoldFrameCap(frameStart);
    return more;
}

void ClientLoop::UpdateLook() {
    const Camera* view = Camera::main();
    // In play the view follows the mouse; the open windows slow or stop the scene behind
    // them (and a dead player has no controls), and then the pointer is back for their
    // buttons. The bot's runs leave it alone.
    const MouseLook* look = view ? view->gameObject()->GetComponentInParent<MouseLook>() : nullptr;
    const PlayerCharacter* player = look ? look->player.Get() : nullptr;
    const PlayerInput* controls = player ? player->gameObject()->GetComponent<PlayerInput>() : nullptr;
    const bool inPlay = !screenshot_ && !bot_ && !optionsWindow_.open() && !AdOverlay::Current() && look &&
                        (!controls || controls->inputEnabled) && Time::timeScale() >= kPlayTimeScale;
    input_->SetViewFollowsMouse(inPlay);
    // The player's field of view is the sights' unscoped one (the scope narrows from it).
    if (const ScopeHandler* scope = ScopeHandler::ins.Get())
        if (IronSights* sights = scope->sightsComponent.Get())
            sights->defaultFOV = desktop_.values().fieldOfView;
    const float scale = view ? LookScale(*view) : 1.0f;
    const DesktopOptions::Values& o = desktop_.values();
    input_->SetLook(scale, o.invertY);
    if (!optionsWindow_.open()) gamepad_.Look(lastStep_, scale * o.padSensitivity, o.padInvertY);
}

float ClientLoop::LookScale(const Camera& view) const {
    const DesktopOptions::Values& o = desktop_.values();
    if (!widgets_->scopeShown()) return o.lookSensitivity;
    // Through the scope a count turns the view by the same share of what the scope shows.
    const ScopeHandler* scope = ScopeHandler::ins.Get();
    const IronSights* sights = scope ? scope->sightsComponent.Get() : nullptr;
    // With no sights, or a defaultFOV that cannot be divided by, the scoped setting is used
    // unscaled.
    if (!sights || sights->defaultFOV <= 0) return o.scopedSensitivity;
    // A field of view of 10 against a defaultFOV of 60 gives a factor of 1/6, so a setting of 0.6
    // becomes 0.1. The clamp keeps the factor above zero and the result no higher than the
    // setting.
    return o.scopedSensitivity * std::clamp(view.fieldOfView / sights->defaultFOV, 0.01f, 1.0f);
}

KeyBindings ClientLoop::Bindings() {
    std::vector<std::string> warnings;
    KeyBindings bindings = KeyBindings::FromSettings(Settings::Find("keyBindings"), warnings);
    // The player's own keys go over those from the game's settings, so this call has to come
    // second.
    bindings.Override(&desktop_.values().keys, std::string(DesktopOptions::kFileName) + ": keys", warnings);
    for (const std::string& w : warnings) Log::Warning(w);
    return bindings;
}

PadBindings ClientLoop::PadButtons() {
    std::vector<std::string> warnings;
    PadBindings pads = PadBindings::FromOptions(
        &desktop_.values().padButtons, std::string(DesktopOptions::kFileName) + ": padButtons", warnings);
    for (const std::string& w : warnings) Log::Warning(w);
    return pads;
}

void ClientLoop::ApplyOptions() {
    const DesktopOptions::Values& o = desktop_.values();
    PlayerInput::holdToZoom = o.holdToScope;
    bindings_ = Bindings();
    input_->SetBindings(bindings_);
    padBindings_ = PadButtons();
    gamepad_.SetBindings(padBindings_);
    gamepad_.SetDeadZone(o.padDeadZone);
    scene_->SetBrightness(o.brightness);
    ApplyLooks();
    ApplyVolumes();
}

OptionsWindow::Forced ClientLoop::Forced() const {
    OptionsWindow::Forced forced;
    if (options_.shadows) {
        const std::string& s = *options_.shadows;
        forced.shadows = s == "off" ? 0 : s == "low" ? 1 : 2;
    }
    forced.uiScale = options_.uiScale;
    forced.renderScale = options_.renderScale;
    forced.drawDistance = options_.drawDistance;
    return forced;
}

void ClientLoop::ApplyLooks() {
    const DesktopOptions::Values& o = desktop_.values();
    const OptionsWindow::Forced forced = Forced();
    const int shadows = forced.shadows.value_or(o.shadows);
    RectLayout::uiScale = static_cast<float>(forced.uiScale.value_or(o.uiScale)) / 100.0f;
    scene_->SetShadowQuality(shadows == 0   ? ShadowQuality::Off
                             : shadows == 1 ? ShadowQuality::Low
                                            : ShadowQuality::High);
    scene_->SetRenderScale(static_cast<float>(forced.renderScale.value_or(o.renderScale)) / 100.0f);
    scene_->SetDrawDistance(static_cast<float>(forced.drawDistance.value_or(o.drawDistance)));
    CombatHud::crosshairStyle = o.crosshair == 1   ? CombatHud::CrosshairStyle::Dot
                                : o.crosshair == 2 ? CombatHud::CrosshairStyle::Circle
                                                   : CombatHud::CrosshairStyle::Cross;
    CombatHud::safeColors = o.safeColors;
}

void ClientLoop::ApplyVolumes() {
    if (!audio_) return;
    const DesktopOptions::Values& o = desktop_.values();
    const float master = o.muteUnfocused && !focused_ ? 0.0f : o.masterVolume;
    audio_->SetVolumes(master * o.musicVolume, master * o.effectsVolume);
}

void ClientLoop::HoldFrameCap(uint64_t frameStart) const {
    const int cap = desktop_.values().frameCap;
    if (cap <= 0 || screenshot_) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    const double left = 1.0 / cap - spent;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

void ClientLoop::DrawOptions() {
    if (optionsWindow_.open() && optionsWindow_.Draw(bindings_, padBindings_, imgui_->fonts())) {
        const DesktopOptions::Values before = desktop_.values();
        desktop_.Set(optionsWindow_.values());
        const DesktopOptions::Values& o = desktop_.values();
        if (o.keys != before.keys) {
            bindings_ = Bindings();
            input_->SetBindings(bindings_);
        }
        if (o.padButtons != before.padButtons) {
            padBindings_ = PadButtons();
            gamepad_.SetBindings(padBindings_);
        }
        PlayerInput::holdToZoom = o.holdToScope;
        gamepad_.SetDeadZone(o.padDeadZone);
        scene_->SetBrightness(o.brightness);
        ApplyLooks();
        ApplyVolumes();
        if (!screenshot_ && (o.fullscreen != before.fullscreen || o.width != before.width ||
                             o.height != before.height || o.vsync != before.vsync))
            window_.Apply(o.fullscreen, o.width, o.height, o.vsync);
    }
    // Saved when the window closes (and at exit), not at every step of a slider.
    if (optionsShown_ && !optionsWindow_.open()) {
        desktop_.Flush();
        LogOptionWarnings();
    }
    optionsShown_ = optionsWindow_.open();
}

void ClientLoop::LogOptionWarnings() {
    for (const std::string& w : desktop_.TakeWarnings()) Log::Warning(w);
}

bool ClientLoop::Advance() {
    Engine& engine = app_.engine();
    if (screenshot_) {
        Camera::SetScreenSize(static_cast<float>(offscreen_->width()),
                              static_cast<float>(offscreen_->height()));
    } else {
        int width = 0, height = 0;
        window_.DrawableSize(width, height);
        // A minimised window has no drawable: keep the last size and do not draw.
        if (width > 0 && height > 0)
            Camera::SetScreenSize(static_cast<float>(width), static_cast<float>(height));
    }
    const float step = NextStep();
    lastStep_ = step;
    HoldGameUnderAd();
    engine.Step(step);
    input_->EndFrame();
    Input::EndFrame();
    ++frames_;
    stepped_ += step;
    if (script_) script_->Stepped(step);
    if (audio_) audio_->Update();
    if (screenshot_) {
        if (frames_ < screenshotFrame_ && !engine.QuitRequested()) {
            // ImGui keeps what a controller or the mouse did there (focus, scrolling, an open
            // list) from frame to frame, so the options window is drawn while it is up.
            if (optionsWindow_.open()) {
                offscreen_->Bind();
                Draw(offscreen_->width(), offscreen_->height());
            }
            return true;
        }
        Shoot();
        return false;
    }
    Present();
    if (engine.QuitRequested()) return false;
    return !options_.LimitReached(frames_, stepped_);
}

void ClientLoop::HoldGameUnderAd() {
    // Where nobody closes it (screenshots), an ad ends by itself and the game goes on.
    const bool adUp = AdOverlay::Current() && !AdOverlay::Headless();
    if (adUp && !app_.engine().clock.paused) {
        // What was held when it came up is let go: the ad has the input now.
        input_->ReleaseAll();
        gamepad_.ReleaseAll();
    }
    app_.engine().clock.paused = adUp;
}

void ClientLoop::Present() {
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    if (width <= 0 || height <= 0) {
        // Without a swap there is nothing to pace the loop, so it sleeps instead of spinning.
        SDL_Delay(kMinimisedSleepMs);
        return;
    }
    // Framebuffer 0 is the window itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Draw(width, height);
    window_.Swap();
}

// A picture also tells whether its controls fit the window (the layout test reads it).
void ClientLoop::Shoot() {
    offscreen_->Bind();
    // The options window sizes its scrolling list from the frame before: give it one.
    if (optionsWindow_.open()) Draw(offscreen_->width(), offscreen_->height());
    Draw(offscreen_->width(), offscreen_->height());
    for (const std::string& problem :
         LayoutAudit::Check(*widgets_, Vec2(offscreen_->width(), offscreen_->height())))
        Log::Warning(problem);
    const std::string error = offscreen_->WritePng(*options_.screenshot);
    if (!error.empty()) {
        std::fprintf(stderr, "sniper: --screenshot: %s\n", error.c_str());
        exitCode_ = kExitUsage;
        return;
    }
    Log::Info("Screenshot written: " + options_.screenshot->string());
}

void ClientLoop::PollEvents() {
    SDL_Event event;
    int width = 0, height = 0, points = 0, unused = 0;
    window_.DrawableSize(width, height);
    SDL_GetWindowSize(window_.handle(), &points, &unused);
    const float pointScale = points > 0 ? static_cast<float>(width) / static_cast<float>(points) : 1.0f;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (AdOverlayView::Handle(event, Vec2(width, height), pointScale)) continue;
        if (optionsWindow_.open()) {
            // The options window has the keyboard, the mouse and the controllers to itself while
            // it is up; a controller plugged in meanwhile still joins.
            if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED)
                gamepad_.Handle(event, *widgets_, window_.handle(), Vec2(width, height), pointScale);
            if (optionsWindow_.Capture(event)) continue;
            imgui_->ProcessEvent(event);
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) optionsWindow_.Close();
            if (event.type == SDL_WINDOWEVENT) input_->Handle(event, Vec2(width, height), pointScale);
            continue;
        }
        imgui_->ProcessEvent(event);
        if (gamepad_.Handle(event, *widgets_, window_.handle(), Vec2(width, height), pointScale)) continue;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            gamepad_.ReleaseAll();
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                              event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
            focused_ = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            ApplyVolumes();
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            window_.ToggleFullscreen();
            continue;
        }
        input_->Handle(event, Vec2(width, height), pointScale);
    }
}

bool ClientLoop::RunScript() {
    if (!script_) return true;
    switch (script_->BeforeFrame()) {
        case ScriptRunner::Status::Running:
            return true;
        case ScriptRunner::Status::Failed:
            std::fprintf(stderr, "%s\n", script_->failure().c_str());
            exitCode_ = kExitScriptFailed;
            return false;
        case ScriptRunner::Status::Finished:
            // A finished script ends the run only when it quit; otherwise the player (or the
            // screenshot's time) decides when the run is over.
            if (script_->QuitCommanded()) return false;
            // Dropping the script makes later frames return at the top, and play goes on without
            // it.
            script_.reset();
            return true;
    }
    return true;
}

std::string ClientLoop::AttachScriptPad() {
    // The script plays whether or not the window has the focus (a screenshot's never has).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return std::string("no controllers: ") + SDL_GetError();
    // A controller's layout: its buttons and axes numbered as SDL's game-controller ones.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Script controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0 || !(scriptPad_ = SDL_JoystickOpen(index)))
        return std::string("cannot attach a virtual controller: ") + SDL_GetError();
    return "";
}

std::string ClientLoop::PlayPad(const Script::Step& step) {
    if (!scriptPad_)
        if (std::string error = AttachScriptPad(); !error.empty()) return error;
    const bool ok =
        step.op == Script::Op::PadButton
            ? SDL_JoystickSetVirtualButton(scriptPad_,
                                           SDL_GameControllerGetButtonFromString(step.name.c_str()),
                                           step.down ? SDL_PRESSED : SDL_RELEASED) == 0
            : SDL_JoystickSetVirtualAxis(scriptPad_, SDL_GameControllerGetAxisFromString(step.name.c_str()),
                                         static_cast<Sint16>(step.axis * 32767)) == 0;
    return ok ? "" : std::string("the controller refused ") + step.name + ": " + SDL_GetError();
}

bool ClientLoop::RunBot() {
    if (!bot_ || bot_->BeforeFrame() == AutoplayBot::Status::Running) return true;
    exitCode_ = bot_->Finish(options_.autoplayReport, "");
    // Keeps Run from finishing the bot a second time with a cut-short reason.
    botFinished_ = true;
    return false;
}

void ClientLoop::Draw(int width, int height) {
    scene_->Render(width, height);
    imgui_->BeginFrame(width, height, lastStep_,
                       optionsWindow_.open() ? optionsWindow_.navInputs() : nullptr);
    const Vec2 screen(width, height);
    widgets_->Draw(imgui_->WidgetList(), screen, input_->Hovered());
    mustSee_.clear();
    widgets_->MustSee(mustSee_);
    if (optionsWindow_.open()) mustSee_.push_back(OptionsWindow::Frame(screen));
    AdOverlayView::PlaceBanners(screen, mustSee_);
    ads_->Draw(imgui_->OverlayList(), screen);
    if (app_.SavingFails()) saveNotice_->Draw(imgui_->OverlayList(), screen);
    DrawOptions();
    imgui_->EndFrame();
    input_->RefreshHover();
    input_->SetScopeUp(widgets_->scopeShown());
}
