/*
 * Stores what the host reports about buttons, axes and the pointer, and answers the game's queries
 * from it. The setters intern a name into a fixed table, the getters only look it up, and EndFrame
 * clears what lasts a single frame while held values stay. Pointer calls are passed straight on to
 * handlers: a press picks the object, and moves and the release then go to that same object,
 * wherever the pointer has gone.
 */
#include "platform/input/Input.h"

#include <array>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/PointerHandler.h"

namespace {
struct ButtonState {
    std::string name;
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
};

struct AxisState {
    std::string name;
    float value = 0;
    float frameDelta = 0;
};

// Flat tables searched linearly: a game uses a handful of names, and lookups by
// string_view allocate nothing.
template <class State>
struct NameTable {
    std::array<State, Input::kMaxNames> entries;
    int count = 0;
    bool warned = false;

    State* Find(std::string_view name) {
        for (int i = 0; i < count; ++i)
            if (entries[i].name == name) return &entries[i];
        return nullptr;
    }
    // Returns the existing entry or takes the next unused one, and null once the table is full, so
    // callers must check. Entries are not removed, so a name keeps its slot for the engine's life.
    State* Intern(std::string_view name, const char* kind) {
        if (State* s = Find(name)) return s;
        if (count == Input::kMaxNames) {
            if (!warned)
                Log::Warning(std::string("Input: more than ") + std::to_string(Input::kMaxNames) + " " +
                             kind + " names; ignoring \"" + std::string(name) +
                             "\" and any further new ones");
            warned = true;
            return nullptr;
        }
        State& s = entries[count++];
        s = State{};
        s.name = name;
        return &s;
    }
};

struct PointerState {
    Vec2 position{0, 0};
    bool held = false;
    Ref<GameObject> pressed;
};

// Each engine has its own: a new engine (a new game, a test) starts with nothing held.
struct InputState final : EngineService {
    NameTable<ButtonState> buttons;
    NameTable<AxisState> axes;
    PointerState pointer;
};

InputState& State() { return Engine::Get().Service<InputState>(); }

// Checked again before each call, so a handler switched off by an earlier one is passed over.
bool IsLiveHandler(const Component& c) {
    return dynamic_cast<const PointerHandler*>(&c) && c.isActiveAndEnabled();
}

// The object itself or its nearest ancestor with a live handler: a label on a button
// lets the click through to the button.
GameObject* HandlerTarget(GameObject* object) {
    for (GameObject* o = object; o;
         o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
        // An object being destroyed ends the search instead of handing the press to its ancestors.
        if (o->IsDestroying()) return nullptr;
        for (const auto& c : o->Components())
            if (IsLiveHandler(*c)) return o;
    }
    return nullptr;
}

// By index: a handler may add components to its object while being called.
template <class Fn>
void ForEachHandler(GameObject& object, Fn&& fn) {
    const auto& components = object.Components();
    // The size is read again on each pass, so components added during a call are reached as well.
    for (size_t i = 0; i < components.size(); ++i)
        if (IsLiveHandler(*components[i])) fn(static_cast<PointerHandler&>(*components[i]));
}
}  // namespace

bool Input::GetButtonDown(std::string_view name) {
    const ButtonState* b = State().buttons.Find(name);
    return b && b->wentDown;
}

bool Input::GetButton(std::string_view name) {
    const ButtonState* b = State().buttons.Find(name);
    return b && b->held;
}

bool Input::GetButtonUp(std::string_view name) {
    const ButtonState* b = State().buttons.Find(name);
    return b && b->wentUp;
}

float Input::GetAxis(std::string_view name) {
    const AxisState* a = State().axes.Find(name);
    // The two parts add up: a stick held at 0.5 plus a motion of 0.2 this frame reads 0.7, and 0.5
    // again after EndFrame.
    return a ? a->value + a->frameDelta : 0;
}

Vec2 Input::pointerPosition() { return State().pointer.position; }
bool Input::pointerHeld() { return State().pointer.held; }
GameObject* Input::pointerPressedObject() { return State().pointer.pressed.Get(); }

void Input::SetButton(std::string_view name, bool down) {
    ButtonState* b = State().buttons.Intern(name, "button");
    // Repeating the current state makes no edge, so the host may report a held button every frame.
    if (!b || b->held == down) return;
    b->held = down;
    (down ? b->wentDown : b->wentUp) = true;
}

void Input::SetAxis(std::string_view name, float value) {
    if (AxisState* a = State().axes.Intern(name, "axis")) a->value = value;
}

void Input::AddAxisDelta(std::string_view name, float delta) {
    if (AxisState* a = State().axes.Intern(name, "axis")) a->frameDelta += delta;
}

void Input::MovePointer(Vec2 position) {
    PointerState& p = State().pointer;
    // Taken before the stored position is replaced; it is the motion since the last pointer call
    // of any kind, a press included.
    const Vec2 delta = position - p.position;
    p.position = position;
    GameObject* pressed = p.pressed.Get();
    // A press over nothing leaves no object to drag, and a move without motion sends no OnDrag.
    if (!p.held || !pressed || (delta.x == 0 && delta.y == 0)) return;
    ForEachHandler(*pressed, [&](PointerHandler& h) { h.OnDrag(delta); });
}

void Input::PressPointer(Vec2 position, GameObject* target) {
    PointerState& p = State().pointer;
    p.position = position;
    p.held = true;
    GameObject* handlerObject = HandlerTarget(target);
    // Stored before the handlers run, so pointerPressedObject already gives this object inside
    // OnPointerDown.
    p.pressed = Ref<GameObject>(handlerObject);
    if (handlerObject) ForEachHandler(*handlerObject, [](PointerHandler& h) { h.OnPointerDown(); });
}

void Input::ReleasePointer(Vec2 position, GameObject* target) {
    PointerState& p = State().pointer;
    p.position = position;
    p.held = false;
    GameObject* pressed = p.pressed.Get();
    // Cleared before the handlers run: inside OnPointerUp and OnPointerClick the pointer already
    // reads as released, with no pressed object.
    p.pressed = nullptr;
    if (!pressed) return;
    ForEachHandler(*pressed, [](PointerHandler& h) { h.OnPointerUp(); });
    // The release target is resolved the same way as the press, so pressing a button's label and
    // releasing on its edge still clicks. This happens after OnPointerUp, so an object whose
    // handlers were switched off there gets no click.
    if (HandlerTarget(target) != pressed) return;
    ForEachHandler(*pressed, [](PointerHandler& h) { h.OnPointerClick(); });
}

void Input::EndFrame() {
    InputState& s = State();
    // Only the edges are cleared; held stays until the host reports the release.
    for (int i = 0; i < s.buttons.count; ++i)
        s.buttons.entries[i].wentDown = s.buttons.entries[i].wentUp = false;
    for (int i = 0; i < s.axes.count; ++i) s.axes.entries[i].frameDelta = 0;
}
