/*
 * Draws the options window with ImGui and edits its own copy of the desktop settings. Open takes
 * that copy; while the window is open, Draw lays out the sections each frame and returns whether
 * the copy changed, and Capture takes SDL events for bindings and controller navigation. Clicking
 * a binding sets binding_ and slot_; a later event stores the input in the copy, sets changed_ for
 * Draw to report and ends the wait. An empty binding_ means that nothing is waited for. Settings
 * forced by the command line are shown disabled, and the saved values beneath them stay untouched.
 */
#include "host/desktop/OptionsWindow.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/GlobalValue.h"
#include "host/desktop/UiFonts.h"
#include "host/headless/LaunchOptions.h"
#include "platform/ui/RectLayout.h"

namespace {
// The game's window colours (WinSettings and friends).
const ImVec4 kPanel(0.08f, 0.10f, 0.16f, 0.98f);
const ImVec4 kGold(0.96f, 0.78f, 0.36f, 1);
const ImVec4 kFrame(0.16f, 0.20f, 0.30f, 1);
const ImVec4 kBlue(0.16f, 0.38f, 0.80f, 1);
const ImVec4 kBlueLit(0.26f, 0.50f, 0.95f, 1);
const ImVec4 kRed(1, 0.38f, 0.32f, 1);
const ImVec4 kDim(0.70f, 0.72f, 0.78f, 1);

constexpr float kWidth = 820, kHeight = 620;  // reference pixels, like the widgets
constexpr float kTextPixels = 22;
// 0 stands for no limit, which CapLabel puts into words.
constexpr int kFrameCaps[] = {0, 30, 60, 120, 144, 240};
constexpr const char* kNoInput = "-";
// Indexed by the saved shadows value, so the order must match the choices in DrawShadows.
constexpr const char* kShadowLabels[] = {"Off", "Low", "High"};
constexpr int kUiScaleStep = 5;     // percent
constexpr float kStickStep = 0.5f;  // of full tilt, where the left stick steps like the d-pad

// The controller's buttons ImGui's navigation reads.
constexpr struct {
    Uint8 button;
    ImGuiNavInput input;
} kNavButtons[] = {{SDL_CONTROLLER_BUTTON_A, ImGuiNavInput_Activate},
                   {SDL_CONTROLLER_BUTTON_B, ImGuiNavInput_Cancel},
                   {SDL_CONTROLLER_BUTTON_DPAD_UP, ImGuiNavInput_DpadUp},
                   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ImGuiNavInput_DpadDown},
                   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ImGuiNavInput_DpadLeft},
                   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ImGuiNavInput_DpadRight}};

// A list, a popup or a slider being tweaked is open: B backs out of that, not the window.
bool InsideAControl() {
    // ImGui's queries need a context, so that is checked first. The two flags together ask for a
    // popup of any id at any level, which takes in an open combo list.
    return ImGui::GetCurrentContext() &&
           (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel) ||
            ImGui::IsAnyItemActive());
}

void Heading(const char* title) {
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, kGold);
    ImGui::TextUnformatted(title);
    ImGui::PopStyleColor();
    ImGui::Separator();
}

std::string ModeLabel(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string CapLabel(int fps) { return fps > 0 ? std::to_string(fps) + " fps" : "No limit"; }

std::string PercentLabel(int percent) { return std::to_string(percent) + " %"; }

// Under a row the command line set: who set it, and the saved choice that applies without it.
void ForcedNote(const char* flag, const std::string& saved) {
    ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    // The saved text goes in as an argument for %s, so a percent sign inside it, as in 75 %, is
    // printed and not read as a format.
    ImGui::TextWrapped("Set by %s for this run; your choice, %s, applies without it.", flag, saved.c_str());
    ImGui::PopStyleColor();
}
}  // namespace

// Keeps the preferred size where it fits and otherwise leaves 12 scaled pixels free on each side.
// At a scale of 1, a screen of 800 x 600 gives a width of min(820, 776) = 776 and a height of
// min(620, 576) = 576, so the window starts at (12, 12).
Rect OptionsWindow::Frame(Vec2 screenSize) {
    const float scale = RectLayout::DialogScale(screenSize);
    const float width = std::min(kWidth * scale, screenSize.x - 24 * scale);
    const float height = std::min(kHeight * scale, screenSize.y - 24 * scale);
    return Rect{(screenSize.x - width) / 2, (screenSize.y - height) / 2, width, height};
}

// Later edits go to the copy made here, not to the caller's values. A wait or a held navigation
// entry left from an earlier opening is dropped, so the window starts with nothing pressed.
void OptionsWindow::Open(const DesktopOptions::Values& values, const Forced& forced) {
    values_ = values;
    forced_ = forced;
    binding_.clear();
    nav_.fill(0);
    open_ = true;
    // The display's own modes, each size once.
    modes_.clear();
    // SDL lists a size again for each refresh rate, so 1920 x 1080 at 60 and 144 Hz would appear
    // twice without the check below. If SDL fails, the count is negative, the loop does not run
    // and the size list stays empty.
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        if (std::none_of(modes_.begin(), modes_.end(),
                         [&](const Mode& m) { return m.width == mode.w && m.height == mode.h; }))
            modes_.push_back({mode.w, mode.h});
    }
    // Widest first, and the taller first among equal widths: 1920 x 1200, 1920 x 1080, 1280 x 720.
    std::sort(modes_.begin(), modes_.end(), [](const Mode& a, const Mode& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
}

// Gives up a wait and lets go of the navigation entries along with the window. The settings copy
// is left alone, so edits made before closing are still in it.
void OptionsWindow::Close() {
    open_ = false;
    binding_.clear();
    nav_.fill(0);
    // The controller's d-pad goes back to the game's buttons.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
}

// Stores the action's whole list, not one slot, starting from the inputs WaitForInput noted. Empty
// names are erased so the list has no gaps: with W and Up bound, clearing the first leaves Up
// alone, which then shows as Primary. Clearing the only input stores an empty list and does not
// remove the entry.
void OptionsWindow::Bind(const std::string& input) {
    std::vector<std::string> inputs = inputs_;
    // The slot may lie just past the end, which appends: with one input and slot_ at 1 the list
    // grows to two.
    if (inputs.size() <= slot_) inputs.resize(slot_ + 1);
    inputs[slot_] = input;
    std::erase(inputs, std::string());
    values_.keys[binding_] = inputs;
    // This runs while events are handled, so the change is kept here until the next Draw returns
    // it.
    changed_ = true;
    // Comes last, because the name is the key for the store above.
    binding_.clear();
}

// Turns controller events into entries of nav_, 1 for held and 0 for released. Callers must pass
// controller events only, since whatever is not axis motion is read as a button.
bool OptionsWindow::Navigate(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        const float tilt = static_cast<float>(event.caxis.value) / 32767.0f;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            // Both directions are written on each motion, so a stick returning to the middle
            // releases the one it held. A value of 20000 is a tilt of 0.61 and presses, 10000 is
            // 0.31 and does not.
            nav_[ImGuiNavInput_DpadLeft] = tilt < -kStickStep ? 1.0f : 0.0f;
            nav_[ImGuiNavInput_DpadRight] = tilt > kStickStep ? 1.0f : 0.0f;
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // SDL counts this axis downwards, so a negative tilt means up.
            nav_[ImGuiNavInput_DpadUp] = tilt < -kStickStep ? 1.0f : 0.0f;
            nav_[ImGuiNavInput_DpadDown] = tilt > kStickStep ? 1.0f : 0.0f;
        }
        return true;
    }
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    // A press of B closes the window only when no control is open. Otherwise it goes on to the
    // table below and is noted as Cancel, which backs out of the control.
    if (down && event.cbutton.button == SDL_CONTROLLER_BUTTON_B && !InsideAControl()) {
        Close();
        return true;
    }
    // Press and release share this loop, so an entry falls back to 0 only if the release gets here
    // too. Buttons outside the table are taken but change nothing.
    for (const auto& b : kNavButtons)
        if (b.button == event.cbutton.button) nav_[b.input] = down ? 1.0f : 0.0f;
    return true;
}

// Handles events while a controller row waits for its input. Giving up is tested before storing,
// so a press of B, a mouse click or Escape ends the wait and keeps the old button, even where the
// event could be read as an input.
bool OptionsWindow::CapturePad(const SDL_Event& event) {
    const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    const bool clear = event.type == SDL_KEYDOWN &&
                       (event.key.keysym.sym == SDLK_BACKSPACE || event.key.keysym.sym == SDLK_DELETE);
    const bool cancel =
        (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_B) ||
        event.type == SDL_MOUSEBUTTONDOWN;
    const PadBindings::Input input = PadBindings::FromEvent(event);
    if (escape || cancel) {
        binding_.clear();
    } else if (clear || !input.None()) {
        // An action has one controller input, so the new name replaces the old one and no list is
        // needed as in Bind.
        values_.padButtons[binding_] = PadBindings::Name(input);
        changed_ = true;
        binding_.clear();
    } else if (event.type == SDL_CONTROLLERBUTTONUP || event.type == SDL_CONTROLLERAXISMOTION) {
        // Let go of what the navigation holds (the A that began the wait).
        Navigate(event);
    }
    // Mouse motion and window events are left to the caller. All others count as taken, whether or
    // not they ended the wait.
    return event.type != SDL_MOUSEMOTION && event.type != SDL_WINDOWEVENT;
}

// Returns true when the event is used up here. With no wait under way that holds for controller
// events alone, and the keyboard and mouse go on to the caller. During a wait, controller rows are
// handed to CapturePad, and the rest of this method serves the key rows.
bool OptionsWindow::Capture(const SDL_Event& event) {
    const bool controller = event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP ||
                            event.type == SDL_CONTROLLERAXISMOTION;
    if (binding_.empty()) return controller && Navigate(event);
    if (slot_ == kPadSlot) return CapturePad(event);
    // A release or the stick still reaches the navigation, so nothing it holds sticks.
    if (event.type == SDL_CONTROLLERBUTTONUP || event.type == SDL_CONTROLLERAXISMOTION)
        return Navigate(event);
    KeyBindings::Binding b{binding_};
    switch (event.type) {
        case SDL_KEYDOWN:
            // A held key keeps sending down events. They are swallowed, so only a fresh press is
            // bound.
            if (event.key.repeat) return true;
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                binding_.clear();
                return true;
            }
            if (event.key.keysym.sym == SDLK_BACKSPACE || event.key.keysym.sym == SDLK_DELETE) {
                // An empty name clears the slot. Backspace and Delete therefore cannot be bound
                // from this window themselves.
                Bind("");
                return true;
            }
            b.scancode = event.key.keysym.scancode;
            break;
        case SDL_MOUSEBUTTONDOWN:
            b.mouseButton = event.button.button;
            break;
        case SDL_MOUSEWHEEL:
            // A purely sideways scroll has no vertical part; it is swallowed and the wait goes on.
            if (event.wheel.y == 0) return true;
            // SDL marks reversed scrolling as flipped, so the sign is turned back first: a flipped
            // -1 becomes 1. Only the direction is kept, so one notch and three notches bind the
            // same input.
            b.wheel = (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y) > 0
                          ? 1
                          : -1;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // The controller's buttons are its own; B gives the wait up.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) binding_.clear();
            return true;
        default:
            // Releases and typed text that come with key presses and clicks are swallowed during
            // the wait. Other events, such as mouse motion, go on to the caller.
            return event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_TEXTINPUT;
    }
    // An input without a name could not be stored, so it ends the wait and leaves the binding as
    // it was.
    const std::string name = KeyBindings::InputName(b);
    if (name.empty())
        binding_.clear();
    else
        Bind(name);
    return true;
}

// Draws one frame of the window and must be called within an ImGui frame. The result is true if
// the settings copy changed in this frame or a binding was captured since the last Draw. Nothing
// is drawn while the window is closed.
bool OptionsWindow::Draw(const KeyBindings& bindings, const PadBindings& pads, const UiFonts& fonts) {
    if (!open_) return false;
    bool changed = std::exchange(changed_, false);
    ImGuiIO& io = ImGui::GetIO();
    // Set again on each frame while the window is open; Close takes it away.
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    const Vec2 screen(io.DisplaySize.x, io.DisplaySize.y);
    scale_ = RectLayout::DialogScale(screen);
    const Rect frame = Frame(screen);
    // Frame's y counts from the bottom and ImGui's from the top, hence the flip. As the window is
    // centred, both come to the same number: 1080 - 230 - 620 = 230.
    ImGui::SetNextWindowPos(ImVec2(frame.x, screen.y - frame.y - frame.height), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(frame.width, frame.height), ImGuiCond_Always);
    ImFont* font = fonts.For(kTextPixels * scale_);
    ImGui::PushFont(font);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kPanel);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, kPanel);
    ImGui::PushStyleColor(ImGuiCol_Border, kGold);
    ImGui::PushStyleColor(ImGuiCol_Button, kBlue);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kBlueLit);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, kBlueLit);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, kFrame);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, kBlue);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, kBlue);
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, kGold);
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, kGold);
    ImGui::PushStyleColor(ImGuiCol_CheckMark, kGold);
    ImGui::PushStyleColor(ImGuiCol_Header, kBlue);
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, kBlueLit);
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, kBlue);
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, kBlueLit);
    ImGui::PushStyleColor(ImGuiCol_Separator, kFrame);
    ImGui::PushStyleColor(ImGuiCol_NavHighlight, kGold);  // the controller's place
    // Must equal the number of PushStyleColor calls above, since that many are popped at the end.
    // Adding or removing a colour means changing it too, or ImGui's style stack is left
    // unbalanced.
    constexpr int kColours = 18;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 4 * scale_);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24 * scale_, 16 * scale_));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10 * scale_, 5 * scale_));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(12 * scale_, 8 * scale_));
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 18 * scale_);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 14 * scale_);
    // The same rule holds for the style variables pushed above.
    constexpr int kVars = 7;
    if (ImGui::Begin("##options", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings)) {
        // The title as the game's windows have it: gold capitals, centred, larger.
        ImGui::SetWindowFontScale(1.6f * kTextPixels * scale_ / font->FontSize);
        const char* title = "OPTIONS";
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(title).x) / 2);
        ImGui::TextColored(kGold, "%s", title);
        // The font handed out may be of another size than asked for, and the window's scale makes
        // up the difference: 33 pixels from a 30 pixel font need a scale of 1.1.
        ImGui::SetWindowFontScale(kTextPixels * scale_ / font->FontSize);
        // Height kept free for the CLOSE button and its spacing. Passed as a negative height, it
        // makes the list fill the window down to that strip.
        const float footer = ImGui::GetFrameHeightWithSpacing() + 12 * scale_;
        // The list takes its text size from the window (a child's scale multiplies its parent's).
        // Flattened, so the controller's navigation walks from the list to CLOSE and back.
        ImGui::BeginChild("##list", ImVec2(0, -footer), false,
                          ImGuiWindowFlags_AlwaysVerticalScrollbar | ImGuiWindowFlags_NavFlattened);
        ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.45f);
        // The |= operator runs its right side even when changed is already true. With a
        // short-circuiting || the sections after a changed one would vanish for that frame.
        changed |= DrawMouse();
        changed |= DrawGamepad();
        changed |= DrawSound();
        changed |= DrawDisplay();
        changed |= DrawInterface();
        changed |= DrawCombat();
        changed |= DrawKeys(bindings);
        changed |= DrawPads(pads);
        ImGui::PopItemWidth();
        ImGui::EndChild();
        ImGui::Spacing();
        const float buttonWidth = 240 * scale_;
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - buttonWidth) / 2);
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.80f, 0.22f, 0.20f, 1));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.92f, 0.32f, 0.28f, 1));
        // Close only resets state, and the rest of this frame still runs, so the styles are popped
        // and this frame's changes returned.
        if (ImGui::Button("CLOSE", ImVec2(buttonWidth, 0))) Close();
        ImGui::PopStyleColor(2);
    }
    // ImGui wants End even when Begin returned false, so it stands outside the block, as do the
    // pops that match the pushes above.
    ImGui::End();
    ImGui::PopStyleVar(kVars);
    ImGui::PopStyleColor(kColours);
    ImGui::PopFont();
    return changed;
}

bool OptionsWindow::DrawMouse() {
    bool changed = false;
    Heading("MOUSE");
    // On a logarithmic slider equal drags multiply the value by equal factors, which gives finer
    // control at the low end. AlwaysClamp keeps numbers typed in with Ctrl+click within the limits
    // too.
    const ImGuiSliderFlags log = ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_AlwaysClamp;
    changed |=
        ImGui::SliderFloat("Look sensitivity", &values_.lookSensitivity, DesktopOptions::kMinSensitivity,
                           DesktopOptions::kMaxSensitivity, "%.2f", log);
    changed |=
        ImGui::SliderFloat("Scope sensitivity", &values_.scopedSensitivity, DesktopOptions::kMinSensitivity,
                           DesktopOptions::kMaxSensitivity, "%.2f", log);
    ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    ImGui::TextWrapped("Through the scope a mouse count turns the view by the same share of what it shows.");
    ImGui::PopStyleColor();
    changed |=
        ImGui::SliderFloat("Field of view", &values_.fieldOfView, DesktopOptions::kMinFieldOfView,
                           DesktopOptions::kMaxFieldOfView, "%.0f degrees", ImGuiSliderFlags_AlwaysClamp);
    changed |= ImGui::Checkbox("Invert up and down", &values_.invertY);
    changed |= ImGui::Checkbox("Hold the scope button to aim (else it toggles)", &values_.holdToScope);
    // Saved with the game's progress, where the weapons read it.
    bool autoFire = GlobalValue::AutoFire();
    // Written straight to GlobalValue and not to values_, so a click here does not count as a
    // change in the result.
    if (ImGui::Checkbox("Automatic fire: holding Fire keeps firing", &autoFire))
        GlobalValue::SetAutoFire(autoFire);
    return changed;
}

bool OptionsWindow::DrawGamepad() {
    bool changed = false;
    Heading("CONTROLLER");
    changed |= ImGui::SliderFloat("Stick look sensitivity", &values_.padSensitivity,
                                  DesktopOptions::kMinSensitivity, DesktopOptions::kMaxSensitivity, "%.2f",
                                  ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_AlwaysClamp);
    changed |= ImGui::SliderFloat("Stick dead zone", &values_.padDeadZone, 0, DesktopOptions::kMaxDeadZone,
                                  "%.2f", ImGuiSliderFlags_AlwaysClamp);
    changed |= ImGui::Checkbox("Invert the stick's up and down", &values_.padInvertY);
    return changed;
}

// A slider reports a change on each frame in which dragging alters its value, so one adjustment
// can make Draw return true many times.
bool OptionsWindow::DrawSound() {
    bool changed = false;
    Heading("SOUND");
    const ImGuiSliderFlags clamp = ImGuiSliderFlags_AlwaysClamp;
    changed |= ImGui::SliderFloat("Master volume", &values_.masterVolume, 0, 1, "%.2f", clamp);
    changed |= ImGui::SliderFloat("Music volume", &values_.musicVolume, 0, 1, "%.2f", clamp);
    changed |= ImGui::SliderFloat("Effects volume", &values_.effectsVolume, 0, 1, "%.2f", clamp);
    changed |= ImGui::Checkbox("Silent while another window has the focus", &values_.muteUnfocused);
    return changed;
}

bool OptionsWindow::DrawDisplay() {
    bool changed = false;
    Heading("DISPLAY");
    // Combo works on an index, so the flag passes through 0 for the window and 1 for full screen,
    // in the order of the zero-separated choices.
    int mode = values_.fullscreen ? 1 : 0;
    if (ImGui::Combo("Window mode", &mode, "Window\0Full screen\0")) {
        values_.fullscreen = mode == 1;
        changed = true;
    }
    // The preview shows the saved size even when the display's modes do not include it; then no
    // row is marked as selected.
    if (ImGui::BeginCombo("Window size", ModeLabel(values_.width, values_.height).c_str())) {
        for (const Mode& m : modes_) {
            const bool selected = m.width == values_.width && m.height == values_.height;
            // A click on the row already selected returns true as well, so choosing the same size
            // again also counts as a change.
            if (ImGui::Selectable(ModeLabel(m.width, m.height).c_str(), selected)) {
                values_.width = m.width;
                values_.height = m.height;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    changed |= ImGui::SliderFloat("Brightness", &values_.brightness, DesktopOptions::kMinBrightness,
                                  DesktopOptions::kMaxBrightness, "%.2f", ImGuiSliderFlags_AlwaysClamp);
    changed |= DrawShadows();
    changed |=
        DrawWholeSlider("Render scale", values_.renderScale, LaunchOptions::kMinRenderScale,
                        LaunchOptions::kMaxRenderScale, "%d %%", forced_.renderScale, "--render-scale");
    changed |=
        DrawWholeSlider("Draw distance", values_.drawDistance, LaunchOptions::kMinDrawDistance,
                        LaunchOptions::kMaxDrawDistance, "%d m", forced_.drawDistance, "--draw-distance");
    changed |= ImGui::Checkbox("Wait for the display's refresh (vsync)", &values_.vsync);
    if (ImGui::BeginCombo("Frame rate limit", CapLabel(values_.frameCap).c_str())) {
        for (int fps : kFrameCaps)
            if (ImGui::Selectable(CapLabel(fps).c_str(), fps == values_.frameCap)) {
                values_.frameCap = fps;
                changed = true;
            }
        ImGui::EndCombo();
    }
    return changed;
}

// A forced value is drawn from a local copy in a disabled combo, so the saved choice in values_
// cannot be overwritten by it. The result is then false, as nothing was edited.
bool OptionsWindow::DrawShadows() {
    constexpr const char* kChoices = "Off\0Low: buildings and props\0High: characters too\0";
    if (!forced_.shadows) return ImGui::Combo("Sun shadows", &values_.shadows, kChoices);
    int shown = *forced_.shadows;
    ImGui::BeginDisabled();
    ImGui::Combo("Sun shadows", &shown, kChoices);
    ImGui::EndDisabled();
    // Clamped because the saved number indexes an array of three: 5 would read as High and -1 as
    // Off.
    ForcedNote("--shadows", kShadowLabels[std::clamp(values_.shadows, 0, 2)]);
    return false;
}

// Draws a whole-number setting that the command line may override, in the same way as DrawShadows.
// The format must take exactly one int, because it serves both the slider and the saved value in
// the note: with 75, the percent format gives 75 %.
bool OptionsWindow::DrawWholeSlider(const char* label, int& value, int min, int max, const char* format,
                                    const std::optional<int>& forced, const char* flag) {
    if (!forced) return ImGui::SliderInt(label, &value, min, max, format, ImGuiSliderFlags_AlwaysClamp);
    int shown = *forced;
    ImGui::BeginDisabled();
    ImGui::SliderInt(label, &shown, min, max, format);
    ImGui::EndDisabled();
    char saved[32];
    std::snprintf(saved, sizeof saved, format, value);
    ForcedNote(flag, saved);
    return false;
}

bool OptionsWindow::DrawInterface() {
    Heading("INTERFACE");
    if (forced_.uiScale) {
        ImGui::BeginDisabled();
        // The disabled combo is there for its preview. ImGui still requires EndCombo whenever
        // BeginCombo returns true.
        if (ImGui::BeginCombo("UI scale", PercentLabel(*forced_.uiScale).c_str())) ImGui::EndCombo();
        ImGui::EndDisabled();
        ForcedNote("--ui-scale", PercentLabel(values_.uiScale));
        return false;
    }
    bool changed = false;
    if (ImGui::BeginCombo("UI scale", PercentLabel(values_.uiScale).c_str())) {
        // Counts up from the minimum, so the maximum is offered only if whole steps reach it. A
        // saved value between two steps still shows in the preview, with no row marked.
        for (int percent = DesktopOptions::kMinUiScale; percent <= DesktopOptions::kMaxUiScale;
             percent += kUiScaleStep)
            if (ImGui::Selectable(PercentLabel(percent).c_str(), percent == values_.uiScale)) {
                values_.uiScale = percent;
                changed = true;
            }
        ImGui::EndCombo();
    }
    ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    // TextWrapped reads its text as a format, hence the doubled percent sign.
    ImGui::TextWrapped(
        "Below 100 %% the menus and read-outs shrink. Above it each grows about its place as far as it "
        "fits beside the others, so a crowded screen grows less; this window and the notices grow in "
        "full.");
    ImGui::PopStyleColor();
    return changed;
}

bool OptionsWindow::DrawCombat() {
    bool changed = false;
    Heading("COMBAT VIEW");
    // The index is what is stored: 0 for Cross, 1 for Dot, 2 for Circle. Reordering the choices
    // would change the meaning of saved values.
    changed |= ImGui::Combo("Crosshair", &values_.crosshair, "Cross\0Dot\0Circle\0");
    changed |=
        ImGui::Checkbox("Colour-blind markers: white hits, orange kills, blue edges", &values_.safeColors);
    return changed;
}

// Begins a wait and notes the action's present inputs by name, which Bind builds the new list
// from. The slot is held to the end of that list so no gap can arise: clicking Secondary on a row
// without inputs waits on slot 0, and the prompt appears under Primary.
void OptionsWindow::WaitForInput(const KeyBindings& bindings, const std::string& button, size_t slot) {
    const std::vector<KeyBindings::Binding> inputs = bindings.BindingsOf(button);
    binding_ = button;
    slot_ = std::min(slot, inputs.size());
    inputs_.clear();
    for (const KeyBindings::Binding& b : inputs) inputs_.push_back(KeyBindings::InputName(b));
}

void OptionsWindow::DrawSlot(const KeyBindings& bindings, const std::string& button, size_t slot,
                             bool conflicting) {
    const std::vector<KeyBindings::Binding> inputs = bindings.BindingsOf(button);
    const bool waiting = binding_ == button && slot_ == slot;
    std::string label = waiting                ? "press a key..."
                        : slot < inputs.size() ? KeyBindings::DisplayName(inputs[slot])
                                               : kNoInput;
    // "###": the id is the row's alone, not its changing text, so the controller's place
    // (ImGui's navigation id) stays on it when it is bound.
    label += "###" + button + std::to_string(slot);
    // The waiting flag is settled before the button below can begin a wait, so this push and the
    // later pop agree even in the frame of the click.
    if (conflicting && !waiting) ImGui::PushStyleColor(ImGuiCol_Text, kRed);
    if (ImGui::Button(label.c_str(), ImVec2(-1, 0))) WaitForInput(bindings, button, slot);
    if (conflicting && !waiting) ImGui::PopStyleColor();
}

// The rows show what bindings holds, while edits go to values_.keys. A new key therefore appears
// here once the caller passes bindings that include it.
bool OptionsWindow::DrawKeys(const KeyBindings& bindings) {
    bool changed = false;
    Heading("KEYS");
    ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    ImGui::TextWrapped(
        "Click an input, then press a key or mouse button or turn the wheel. Escape keeps it, "
        "Backspace clears it.");
    ImGui::PopStyleColor();
    const std::vector<KeyBindings::Conflict> conflicts = bindings.Conflicts();
    // The game's actions in play order, then any other button settings.json binds.
    std::vector<std::string> rows;
    for (const KeyBindings::Action& a : KeyBindings::Actions()) rows.emplace_back(a.button);
    for (const std::string& b : bindings.Buttons())
        if (std::find(rows.begin(), rows.end(), b) == rows.end()) rows.push_back(b);
    if (ImGui::BeginTable("##keys", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 1.2f);
        ImGui::TableSetupColumn("Primary", ImGuiTableColumnFlags_WidthStretch, 1);
        ImGui::TableSetupColumn("Secondary", ImGuiTableColumnFlags_WidthStretch, 1);
        ImGui::TableHeadersRow();
        for (const std::string& button : rows) {
            const std::vector<KeyBindings::Binding> inputs = bindings.BindingsOf(button);
            // Gathers the action's clashes for the tooltip, joined by commas. The action may stand
            // on either side of a conflict, so the label is taken from the other side.
            std::string clash;
            for (const KeyBindings::Conflict& c : conflicts)
                if (c.first == button || c.second == button)
                    clash += (clash.empty() ? "" : ", ") + c.input + " is also " +
                             KeyBindings::LabelOf(c.first == button ? c.second : c.first);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(KeyBindings::LabelOf(button).c_str());
            if (!clash.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", clash.c_str());
            for (size_t slot = 0; slot < 2; ++slot) {
                ImGui::TableNextColumn();
                bool conflicting = false;
                // Marks only the slot whose input is shared, so a clash on Secondary leaves
                // Primary in its normal colour. Inputs are compared by display name, the form
                // c.input has to be in.
                for (const KeyBindings::Conflict& c : conflicts)
                    conflicting |= slot < inputs.size() && (c.first == button || c.second == button) &&
                                   c.input == KeyBindings::DisplayName(inputs[slot]);
                DrawSlot(bindings, button, slot, conflicting);
            }
        }
        ImGui::EndTable();
    }
    // Offered only while the copy holds key choices of its own. Emptying the object drops them all
    // at once, and the button is gone on the next frame.
    if (!values_.keys.empty() && ImGui::Button("Default keys")) {
        values_.keys = nlohmann::json::object();
        changed = true;
    }
    return changed;
}

// Uses the same binding_ as the key rows, with kPadSlot telling the two waits apart. It must
// differ from the key columns' 0 and 1, or a key cell would show the prompt as well.
void OptionsWindow::WaitForPad(const std::string& action) {
    binding_ = action;
    slot_ = kPadSlot;
}

// Unlike the key table, this one takes its rows from pads alone, one for each binding and in the
// same order. Edits go to values_.padButtons through CapturePad.
bool OptionsWindow::DrawPads(const PadBindings& pads) {
    bool changed = false;
    Heading("CONTROLLER BUTTONS");
    ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    ImGui::TextWrapped(
        "Choose an action, then press the controller's button or pull a trigger; B keeps it. The left "
        "stick walks, the right one looks, B and Start pause and go back.");
    ImGui::PopStyleColor();
    if (ImGui::BeginTable("##pads", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 1.2f);
        ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthStretch, 2);
        ImGui::TableHeadersRow();
        for (const PadBindings::Binding& b : pads.bindings()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(KeyBindings::LabelOf(b.action).c_str());
            ImGui::TableNextColumn();
            const bool waiting = binding_ == b.action && slot_ == kPadSlot;
            const std::string name = PadBindings::Name(b.input);
            const std::string label = (waiting        ? "press a button..."
                                       : name.empty() ? kNoInput
                                                      : name) +
                                      "###pad" + b.action;  // the id stays when it is bound
            // A waiting row keeps the normal colour for its prompt. As in DrawSlot, the flag is
            // settled before the button, so push and pop stay matched.
            const bool shared = !waiting && pads.Shared(b.action);
            if (shared) ImGui::PushStyleColor(ImGuiCol_Text, kRed);
            if (ImGui::Button(label.c_str(), ImVec2(-1, 0))) WaitForPad(b.action);
            if (shared) ImGui::PopStyleColor();
        }
        ImGui::EndTable();
    }
    // Works like the default keys button, but on the controller's choices alone; the keys are not
    // touched.
    if (!values_.padButtons.empty() && ImGui::Button("Default controller buttons")) {
        values_.padButtons = nlohmann::json::object();
        changed = true;
    }
    return changed;
}
