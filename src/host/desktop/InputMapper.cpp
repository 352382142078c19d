/*
 * Sorts each SDL event by kind and turns it into calls on Input. Keys, mouse buttons and wheel
 * turns meet in Press, which counts holders per virtual button, so several inputs can share one
 * button. A mouse press is offered to the ads first, then to a widget or the scene, and what is
 * left goes to the bindings; each release follows the path its press took. The mouse look, view
 * and scope flags decide whether motion feeds the look axes, moves the pointer or does both.
 * Handle must run before EndFrame within a frame, or wheel presses would be let go too late.
 */
#include "host/desktop/InputMapper.h"

#include <algorithm>

#include "host/desktop/AdOverlayView.h"
#include "host/desktop/WidgetRenderer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"

// Keeps a reference to the widgets, which must outlive this object. Going through SetBindings
// fills held_ as well as bindings_.
InputMapper::InputMapper(KeyBindings bindings, const WidgetRenderer& widgets) : widgets_(widgets) {
    SetBindings(std::move(bindings));
}

void InputMapper::SetBindings(KeyBindings bindings) {
    // This has to come before held_ is cleared: the release walks the old names, and a button
    // dropped from the list while down would stay down in Input.
    ReleaseAll();
    bindings_ = std::move(bindings);
    held_.clear();
    for (const std::string& button : bindings_.Buttons()) held_.emplace_back(button, 0);
}

// SDL counts window points down from the top, while the result counts pixels up from the bottom.
// With a scale of 2 and a drawable 1440 high, window y 100 becomes 1440 - 200 = 1240.
Vec2 InputMapper::ToScreen(int x, int y) const {
    return {static_cast<float>(x) * pointScale_, drawable_.y - static_cast<float>(y) * pointScale_};
}

void InputMapper::Handle(const SDL_Event& event, Vec2 drawable, float pointScale) {
    drawable_ = drawable;
    pointScale_ = pointScale;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends many downs for a single up, which would leave the count in Press
            // above zero after the key is let go.
            if (!event.key.repeat) OnKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                     ToScreen(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            OnMotion(event.motion, ToScreen(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                  : event.wheel.preciseY;
            Input::AddAxisDelta("Mouse Scroll Wheel", notches * kWheelAxisPerNotch);
            OnWheel(notches);
            break;
        }
        case SDL_FINGERMOTION:
            // Fingers also arrive as synthetic mouse events; those are kept out of the axes.
            Input::AddAxisDelta("Mouse X", event.tfinger.dx * drawable_.x * kMouseAxisPerPixel);
            // Finger deltas are fractions of the window, so a dx of 0.01 on a 1280 wide drawable
            // is 12.8 pixels, or 1.28 axis units. SDL's y grows downwards, hence the minus.
            Input::AddAxisDelta("Mouse Y", -event.tfinger.dy * drawable_.y * kMouseAxisPerPixel);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default:
            break;
    }
}

namespace {
constexpr const char* kMoveButtons[] = {"MoveForward", "MoveBack", "MoveLeft", "MoveRight"};
}  // namespace

// Counts the inputs holding a button and tells Input just about the first press and the last
// release. With Z and the right button both down the count is 2; letting go of Z makes it 1 and
// the button stays down. Names outside the current bindings are ignored.
void InputMapper::Press(const std::string& button, bool down) {
    for (auto& [name, count] : held_) {
        if (name != button) continue;
        const int before = count;
        // An up can arrive after ReleaseAll has zeroed the count, so it is kept from going
        // negative.
        count = std::max(0, count + (down ? 1 : -1));
        if ((before == 0) != (count == 0)) Input::SetButton(name, count > 0);
        if (std::find(std::begin(kMoveButtons), std::end(kMoveButtons), name) != std::end(kMoveButtons))
            UpdateMoveAxes();
        return;
    }
}

int InputMapper::HeldCount(const std::string& button) const {
    for (const auto& [name, count] : held_)
        if (name == button) return count;
    return 0;
}

// Opposite buttons held together cancel out: 1 - 1 leaves the axis at 0.
void InputMapper::UpdateMoveAxes() {
    auto held = [&](const char* button) { return HeldCount(button) > 0 ? 1.0f : 0.0f; };
    Input::SetAxis("Vertical", held("MoveForward") - held("MoveBack"));
    Input::SetAxis("Horizontal", held("MoveRight") - held("MoveLeft"));
}

// Mouse and wheel bindings carry the unknown scancode, so they are ruled out before the scancodes
// are compared.
void InputMapper::OnKey(SDL_Scancode key, bool down) {
    for (const KeyBindings::Binding& b : bindings_.bindings())
        if (b.mouseButton == 0 && b.wheel == 0 && b.scancode == key) Press(b.button, down);
}

void InputMapper::OnWheel(float notches) {
    if (notches == 0) return;
    const int direction = notches > 0 ? 1 : -1;
    for (const KeyBindings::Binding& b : bindings_.bindings()) {
        if (b.wheel != direction) continue;
        // A second notch in the same frame adds no second hold, so each button is listed once and
        // gets one release in EndFrame.
        if (std::find(wheelPressed_.begin(), wheelPressed_.end(), b.button) != wheelPressed_.end()) continue;
        Press(b.button, true);
        wheelPressed_.push_back(b.button);
    }
}

// Lets go of the wheel's holds. A button that a key also holds drops from 2 to 1 and stays down.
void InputMapper::EndFrame() {
    for (const std::string& button : wheelPressed_) Press(button, false);
    wheelPressed_.clear();
}

void InputMapper::OnButton(int mouseButton, bool down, Vec2 point) {
    pointer_ = point;
    // SDL numbers mouse buttons from 1, and the number indexes both arrays, so buttons 1 to 7 are
    // handled and others are dropped.
    if (mouseButton <= 0 || mouseButton >= static_cast<int>(boundPress_.size())) return;
    const auto index = static_cast<size_t>(mouseButton);
    if (down && AdOverlayView::Press(point, drawable_)) {
        adPress_[index] = true;
        return;
    }
    // The ad took the press, so its release stops here even if the ad has closed since; nothing
    // below sees an up without a down.
    if (!down && adPress_[index]) {
        adPress_[index] = false;
        return;
    }
    GameObject* widget = viewFollows_ ? nullptr : widgets_.HitTest(point);
    if (mouseButton == SDL_BUTTON_LEFT) {
        GameObject* target = widget ? widget : viewFollows_ ? nullptr : SceneTarget(point);
        if (down) {
            Input::PressPointer(point, target);
            Slider* slider = widget ? widget->GetComponentInParent<Slider>() : nullptr;
            dragging_ = Ref<Slider>(slider && slider->interactable ? slider : nullptr);
            // Moves the slider to the pressed point at once, before any motion arrives.
            DragSlider(point);
        } else {
            Input::ReleasePointer(point, target);
            dragging_ = nullptr;
        }
    }
    bool& bound = boundPress_[index];
    // Ends the release of a press that a widget took, since that press left the flag false, and a
    // repeated press too.
    if (down == bound) return;
    // A press on a widget belongs to the widget alone: the gun does not fire through a button.
    if (down && widget) return;
    bound = down;
    for (const KeyBindings::Binding& b : bindings_.bindings())
        if (b.mouseButton == mouseButton) Press(b.button, down);
    if (mouseButton == SDL_BUTTON_RIGHT) SetMouseLook(down);
}

void InputMapper::OnMotion(const SDL_MouseMotionEvent& motion, Vec2 point) {
    // Mouse events made from touches are skipped because the finger event already fed the axes.
    if ((viewFollows_ || mouseLook_ || scopeUp_) && motion.which != SDL_TOUCH_MOUSEID) {
        const float perCount = kMouseAxisPerPixel * lookScale_;
        Input::AddAxisDelta("Mouse X", static_cast<float>(motion.xrel) * perCount);
        Input::AddAxisDelta("Mouse Y",
                            (invertY_ ? 1.0f : -1.0f) * static_cast<float>(motion.yrel) * perCount);
    }
    // In relative mode the cursor stays where it was hidden.
    if (mouseLook_ || viewFollows_) return;
    pointer_ = point;
    Input::MovePointer(point);
    DragSlider(point);
}

// Turns the pointer's x into a fraction of the slider's width: x 150 on a slider from 100 to 300
// gives 0.25. Points past either end are held at 0 or 1, and a slider without width is left alone
// to avoid dividing by zero.
void InputMapper::DragSlider(Vec2 point) {
    Slider* slider = dragging_.Get();
    if (!slider) return;
    const Rect r = RectLayout::ScreenRect(*slider->gameObject(), drawable_);
    if (r.width > 0) slider->DragTo(std::clamp((point.x - r.x) / r.width, 0.0f, 1.0f));
}

void InputMapper::SetMouseLook(bool on) {
    mouseLook_ = on;
    UpdateRelativeMode();
}

void InputMapper::SetViewFollowsMouse(bool on) {
    if (on == viewFollows_) return;
    viewFollows_ = on;
    UpdateRelativeMode();
}

void InputMapper::UpdateRelativeMode() const {
    // Either flag keeps the cursor captured, so letting go of the right button does not free it
    // while the view follows the mouse.
    SDL_SetRelativeMouseMode(mouseLook_ || viewFollows_ ? SDL_TRUE : SDL_FALSE);
}

GameObject* InputMapper::SceneTarget(Vec2 point) const {
    // The topmost camera that sees something under the pointer wins: a store preview
    // camera drawn over the scene's main camera gets the presses on its model.
    std::vector<const Camera*> cameras(Camera::AllEnabled().begin(), Camera::AllEnabled().end());
    // Sorts a copy, greatest depth first; cameras of equal depth keep their order in the engine's
    // list.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (const Camera* camera : cameras) {
        const Ray ray = camera->ScreenPointToRay(point);
        RaycastHit hit;
        if (Physics::Raycast(ray.origin, ray.direction, hit, camera->farClipPlane,
                             static_cast<uint32_t>(camera->cullingMask)))
            return hit.gameObject();
    }
    return nullptr;
}

void InputMapper::RefreshHover() {
    // Tests the last known pointer position, so the hover also changes when widgets move under a
    // resting mouse.
    hovered_ = Ref<GameObject>(mouseLook_ || viewFollows_ ? nullptr : widgets_.HitTest(pointer_));
}

// Zeroes the counts as well as Input's buttons, so both agree afterwards. The scope and view flags
// are not touched; their setters own them.
void InputMapper::ReleaseAll() {
    wheelPressed_.clear();
    for (auto& [name, count] : held_)
        if (count > 0) {
            count = 0;
            Input::SetButton(name, false);
        }
    UpdateMoveAxes();
    boundPress_.fill(false);
    adPress_.fill(false);
    if (mouseLook_) SetMouseLook(false);
    if (Input::pointerHeld()) Input::ReleasePointer(pointer_, nullptr);
    dragging_ = nullptr;
}
