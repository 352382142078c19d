/*
 * Turns SDL controller events into named buttons and axes of the input layer. Handle sorts the
 * events: buttons go through OnButton, which also drives the pointer while the mouse is not
 * captured, and sticks and triggers through Tilt and OnAxis. Walking is passed on as events
 * arrive, but the look stick is only remembered, because a stick held still sends no events; Look
 * applies it each frame. All open controllers share one set of state.
 */
#include "host/desktop/Gamepad.h"

#include <cmath>

#include "host/desktop/WidgetRenderer.h"
#include "platform/input/Input.h"

namespace {
bool IsBack(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START;
}
}  // namespace

void Gamepad::SetBindings(const PadBindings& bindings) {
    // Must come before the new bindings are stored: ReleaseAll finds the actions to let go in the
    // old list.
    ReleaseAll();
    bindings_ = bindings;
}

// One input may press several actions; an input without a binding presses none.
void Gamepad::Press(PadBindings::Input input, bool down) const {
    for (const PadBindings::Binding& b : bindings_.bindings())
        if (b.input == input) Input::SetButton(b.action, down);
}

// Rescales what lies beyond the dead zone so the output starts at 0 instead of jumping. With a
// dead zone of 0.2, a tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and full tilt still gives 1. The
// clamp is for -32768, which would come out just below -1.
float Gamepad::Tilt(Sint16 raw) const {
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    if (std::abs(v) < deadZone_) return 0;
    return std::copysign((std::abs(v) - deadZone_) / (1 - deadZone_), v);
}

Gamepad::~Gamepad() {
    for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
}

bool Gamepad::Handle(const SDL_Event& event, const WidgetRenderer& widgets, SDL_Window* window, Vec2 drawable,
                     float pointScale) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) open_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(open_, [&](SDL_GameController* c) {
                // A removal event carries the joystick's instance id, while the added event above
                // carries a device index, so the two cannot be compared directly.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != event.cdevice.which)
                    return false;
                SDL_GameControllerClose(c);
                return true;
            });
            // A controller that is gone sends no button-up, so whatever it held would stay
            // pressed.
            ReleaseAll();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, widgets, window, drawable,
                     pointScale);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            OnAxis(event.caxis.axis, Tilt(event.caxis.value));
            return true;
        default:
            return false;
    }
}

void Gamepad::OnButton(Uint8 button, bool down, const WidgetRenderer& widgets, SDL_Window* window,
                       Vec2 drawable, float pointScale) {
    if (IsBack(button))
        Input::SetButton("Back", down);
    else
        Press({button}, down);
    // Relative mode means the mouse is turning the view, so there is no pointer to move or click
    // with.
    if (!window || SDL_GetRelativeMouseMode()) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (button == SDL_CONTROLLER_BUTTON_A) {
        // A click where the pointer is, through the same path as the mouse's.
        SDL_Event click{};
        click.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        click.button.windowID = SDL_GetWindowID(window);
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        click.button.clicks = 1;
        click.button.x = x;
        click.button.y = y;
        SDL_PushEvent(&click);
        return;
    }
    Vec2 direction(0, 0);
    if (button == SDL_CONTROLLER_BUTTON_DPAD_UP) direction = {0, 1};
    if (button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) direction = {0, -1};
    if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) direction = {-1, 0};
    if (button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) direction = {1, 0};
    if (!down || direction == Vec2(0, 0)) return;
    // Screen pixels from the bottom-left corner, as the widgets keep them.
    const Vec2 from(static_cast<float>(x) * pointScale, drawable.y - static_cast<float>(y) * pointScale);
    Vec2 to;
    if (widgets.NextButton(from, direction, to))
        SDL_WarpMouseInWindow(window, static_cast<int>(to.x / pointScale),
                              static_cast<int>((drawable.y - to.y) / pointScale));
}

void Gamepad::Trigger(int axis, float value) {
    bool& held = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? leftTrigger_ : rightTrigger_;
    const bool down = value >= PadBindings::kTriggerDown;
    // A pull sends many axis events; only the one that crosses the threshold presses or lets go.
    // The value has already been through Tilt, so the dead zone counts here too.
    if (down == held) return;
    held = down;
    Press({SDL_CONTROLLER_BUTTON_INVALID, axis}, down);
}

void Gamepad::OnAxis(Uint8 axis, float value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            move_.x = value;
            Input::SetAxis("Horizontal", value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL reports a stick pushed up as negative, so the sign is turned to make up walk
            // forward. look_.y keeps SDL's sign and is turned in Look.
            move_.y = -value;
            Input::SetAxis("Vertical", -value);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            look_.x = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            look_.y = value;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            Trigger(axis, value);
            break;
        default:
            break;
    }
}

void Gamepad::Look(float seconds, float scale, bool invertY) const {
    if (look_ == Vec2(0, 0)) return;
    // Scaling by the frame's time makes the turn independent of the frame rate: half tilt for 0.1
    // seconds at scale 1 adds 0.5 * 40 * 0.1 = 2 units.
    const float step = kLookPerSecond * seconds * scale;
    Input::AddAxisDelta("Mouse X", look_.x * step);
    Input::AddAxisDelta("Mouse Y", (invertY ? 1.0f : -1.0f) * look_.y * step);
}

void Gamepad::ReleaseAll() {
    Input::SetButton("Back", false);
    for (const PadBindings::Binding& b : bindings_.bindings()) Input::SetButton(b.action, false);
    leftTrigger_ = rightTrigger_ = false;
    look_ = {0, 0};
    // A walking stick at rest leaves both axes as they are.
    if (move_ != Vec2(0, 0)) {
        Input::SetAxis("Horizontal", 0);
        Input::SetAxis("Vertical", 0);
    }
    move_ = {0, 0};
}
