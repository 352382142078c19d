#pragma once
#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "host/desktop/KeyBindings.h"
#include "platform/engine/GameObject.h"
#include "platform/math/MathTypes.h"

class GameObject;
class Slider;
class WidgetRenderer;

// Turns SDL input into the touch-input layer's terms: key and mouse bindings press named
// virtual buttons, and the four move buttons set the "Horizontal" / "Vertical" axes;
// mouse motion feeds "Mouse X" / "Mouse Y" while the view follows the mouse (in play,
// with the pointer hidden), while the right button is held or the scope is up, and touch
// drags feed them too; the wheel feeds "Mouse Scroll Wheel". Pointer presses over a widget
// go to that widget (and never fire the gun); elsewhere they go to the 3D object under
// the pointer. A full-screen ad takes every press before either.
class InputMapper {
public:
    // Axis units per screen pixel of motion, and per wheel notch.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kWheelAxisPerNotch = 0.1f;

    InputMapper(KeyBindings bindings, const WidgetRenderer& widgets);

    // Feeds one event. `drawable` is the drawable size in pixels and `pointScale` the
    // drawable pixels per window point.
    void Handle(const SDL_Event& event, Vec2 drawable, float pointScale);
    // Mouse look without holding a button (the scope overlay is up).
    void SetScopeUp(bool up) { scopeUp_ = up; }
    // In play with no window open: the pointer hides and every motion turns the view;
    // presses go to the bound buttons, not to widgets under a pointer nobody sees.
    void SetViewFollowsMouse(bool on);
    // Look axis units per count of mouse motion are kMouseAxisPerPixel times `scale`;
    // `invertY` turns the view down for a push away.
    void SetLook(float scale, bool invertY) {
        lookScale_ = scale;
        invertY_ = invertY;
    }
    // New bindings (the player rebound a key); everything held is let go first.
    void SetBindings(KeyBindings bindings);
    // Releases everything held (focus lost, scene gone), so nothing sticks down.
    void ReleaseAll();
    // After the engine's step: a wheel turn bound to a button pressed it for one frame.
    void EndFrame();
    // The widget under the pointer as last seen (for hover looks); null over the scene.
    GameObject* Hovered() const { return hovered_.Get(); }
    // Updates the hover after the widgets were drawn again.
    void RefreshHover();

private:
    void OnButton(int mouseButton, bool down, Vec2 point);
    void OnKey(SDL_Scancode key, bool down);
    void OnWheel(float notches);
    void OnMotion(const SDL_MouseMotionEvent& motion, Vec2 point);
    void Press(const std::string& button, bool down);
    void SetMouseLook(bool on);
    void UpdateRelativeMode() const;
    int HeldCount(const std::string& button) const;
    // The movement axes from the four move buttons held.
    void UpdateMoveAxes();
    GameObject* SceneTarget(Vec2 point) const;
    void DragSlider(Vec2 point);
    Vec2 ToScreen(int x, int y) const;

    KeyBindings bindings_;
    const WidgetRenderer& widgets_;
    Vec2 drawable_{1280, 720};
    float pointScale_ = 1;
    Vec2 pointer_{0, 0};
    bool scopeUp_ = false;
    bool mouseLook_ = false;  // right button held over the scene
    bool viewFollows_ = false;
    float lookScale_ = 1;
    bool invertY_ = false;
    // Mouse buttons whose press went to the virtual buttons (not to a widget).
    std::array<bool, 8> boundPress_{};
    // Mouse buttons whose press the ads took; their release goes to the ads too.
    std::array<bool, 8> adPress_{};
    // How many bound inputs hold each virtual button down (Z and the right button both zoom).
    std::vector<std::pair<std::string, int>> held_;
    std::vector<std::string> wheelPressed_;  // buttons a wheel turn holds until EndFrame
    Ref<GameObject> hovered_;
    Ref<Slider> dragging_;
};
