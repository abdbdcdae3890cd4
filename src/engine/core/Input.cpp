/*
 * Turns the events fed by a platform into the state that the game reads through static getters.
 * Key, button and touch events wait in queues until BeginFrame, which clears the previous frame's
 * edges, applies the events in order of arrival and empties the queues, so those answers hold for
 * a whole frame. The mouse position, pad axes and support flags have no queue and change as soon
 * as they are set. Every getter goes through Current, which picks the engine's Input or an idle
 * stand-by.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cstring>

namespace folio {

namespace {
struct KeyName {
    KeyCode key;
    const char* name;
};
// clang-format off
constexpr KeyName k_KeyNames[] = {
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"},
    {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"},
    {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
    {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
    {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"}, {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"}, {KeyCode::Escape, "Escape"},
    {KeyCode::Tab, "Tab"}, {KeyCode::Backspace, "Backspace"}, {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"}, {KeyCode::LeftAlt, "LeftAlt"}, {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"}, {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
    {KeyCode::Mouse0, "Mouse0"}, {KeyCode::Mouse1, "Mouse1"}, {KeyCode::Mouse2, "Mouse2"},
};
// clang-format on

constexpr const char* k_PadButtonNames[] = {"A",           "B",        "X",        "Y",         "LeftBumper",
                                            "RightBumper", "Back",     "Menu",     "LeftStick", "RightStick",
                                            "DpadUp",      "DpadDown", "DpadLeft", "DpadRight"};
constexpr const char* k_PadAxisNames[] = {"LeftStickX",  "LeftStickY",   "RightStickX", "RightStickY",
                                          "LeftTrigger", "RightTrigger", "DpadX",       "DpadY"};
// The name tables are indexed by enum value, so their order must follow the enums. These checks
// catch a wrong length, not a wrong order.
static_assert(std::size(k_PadButtonNames) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(k_PadAxisNames) == static_cast<size_t>(PadAxis::Count));

// Answers the getters while no engine exists: nothing held, axes at 0, no touches.
Input s_noInput;
}  // namespace

// The match is exact, including case: "space" gives None.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const auto& k : k_KeyNames)
        if (name == k.name) return k.key;
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
    for (const auto& k : k_KeyNames)
        if (k.key == key) return k.name;
    return "None";
}

// An empty result marks an unknown name, since value 0 is a real button.
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(k_PadButtonNames); ++i)
        if (name == k_PadButtonNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(k_PadAxisNames); ++i)
        if (name == k_PadAxisNames[i]) return static_cast<PadAxis>(i);
    return std::nullopt;
}

Input& Input::Current() { return Engine::Exists() ? Engine::Instance().input() : s_noInput; }

// Edges come from comparing with `held`, so a repeated press while held adds none. The flags are
// only set here and cleared by BeginFrame: a press and a release in one queue leave held false
// with down and up both true.
void Input::Apply(ButtonState& s, bool pressed) {
    if (pressed && !s.held) s.down = true;
    if (!pressed && s.held) s.up = true;
    s.held = pressed;
}

float Input::PadAxisAfterDeadZone(PadAxis a) const {
    const auto raw = [&](PadAxis axis) { return m_padAxes[static_cast<size_t>(axis)]; };
    const auto stick = [&](PadAxis x, PadAxis y) {
        const Vector2 v(raw(x), raw(y));
        // Both axes count towards the length, compared squared to spare the root. With a zone of
        // 0.15, (0.1, 0.1) gives 0.02 against 0.0225 and reads 0, while (0.12, 0.12) gives 0.0288
        // and passes unchanged, though each axis alone is below the zone.
        return v.sqrMagnitude() < m_padDeadZone * m_padDeadZone ? 0.0f : raw(a);
    };
    switch (a) {
        case PadAxis::LeftStickX:
        case PadAxis::LeftStickY: return stick(PadAxis::LeftStickX, PadAxis::LeftStickY);
        case PadAxis::RightStickX:
        case PadAxis::RightStickY: return stick(PadAxis::RightStickX, PadAxis::RightStickY);
        case PadAxis::LeftTrigger:
        // A negative raw value is below the zone as well, which keeps triggers within 0..1.
        case PadAxis::RightTrigger: return raw(a) < m_padDeadZone ? 0.0f : raw(a);
        default: return raw(a);  // the d-pad is digital
    }
}

void Input::BeginFrame() {
    // Must come before the queues are applied, or the new edges would be wiped with the old ones.
    for (auto& k : m_keys) k.down = k.up = false;
    for (auto& b : m_padButtons) b.down = b.up = false;
    for (const auto& [key, down] : m_keyQueue) Apply(m_keys[static_cast<size_t>(key)], down);
    for (const auto& [button, down] : m_padQueue) Apply(m_padButtons[static_cast<size_t>(button)], down);
    m_keyQueue.clear();
    m_padQueue.clear();

    // Fingers that ended last frame leave; the others are stationary until an event says more.
    std::erase_if(m_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const auto& e : m_touchQueue) {
        auto it =
            std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        // Began for a finger still in the list replaces its entry, so the new touch starts at its
        // own position without a jump in the delta. A finger not yet listed is entered as Began
        // too.
        if (e.phase == TouchPhase::Began || it == m_touches.end()) {
            if (it != m_touches.end()) m_touches.erase(it);
            m_touches.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
            continue;
        }
        // Several moves in one frame add up: from x 10 to 13 and then 18 gives 3 + 5 = 8. The
        // delta needs the old position, so it is taken before the position is updated.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A move in the frame of the first contact leaves Began in place, so the game still sees
        // the start. Ended and Canceled do replace it, and the finger then leaves at the next
        // BeginFrame.
        if (it->phase != TouchPhase::Began || e.phase != TouchPhase::Moved) it->phase = e.phase;
    }
    m_touchQueue.clear();
}

bool Input::GetKey(KeyCode key) { return Current().m_keys[static_cast<size_t>(key)].held; }
bool Input::GetKeyDown(KeyCode key) { return Current().m_keys[static_cast<size_t>(key)].down; }
bool Input::GetKeyUp(KeyCode key) { return Current().m_keys[static_cast<size_t>(key)].up; }
Vector2 Input::mousePosition() { return Current().m_mouse; }
std::optional<Vector2> Input::mouseWorldOverride() { return Current().m_mouseWorld; }

bool Input::GetPadButton(PadButton b) { return Current().m_padButtons[static_cast<size_t>(b)].held; }
bool Input::GetPadButtonDown(PadButton b) { return Current().m_padButtons[static_cast<size_t>(b)].down; }
bool Input::GetPadButtonUp(PadButton b) { return Current().m_padButtons[static_cast<size_t>(b)].up; }
float Input::GetPadAxis(PadAxis a) { return Current().PadAxisAfterDeadZone(a); }
bool Input::padConnected() { return Current().m_padConnected; }

int Input::touchCount() { return static_cast<int>(Current().m_touches.size()); }
Touch Input::GetTouch(int index) {
    const auto& t = Current().m_touches;
    // An index out of range gives a default Touch, which looks like a finger 0 that has just
    // begun; check against touchCount to tell them apart.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
bool Input::touchSupported() { return Current().m_touchSupported; }

void Input::QueueKey(KeyCode key, bool down) {
    // None has a slot in m_keys, which stays released because of this test; Count would index past
    // the end.
    if (key != KeyCode::None && key != KeyCode::Count) m_keyQueue.emplace_back(key, down);
}
void Input::SetMousePosition(Vector2 screen) { m_mouse = screen; }
void Input::SetMouseWorld(std::optional<Vector2> world) { m_mouseWorld = world; }
void Input::QueuePadButton(PadButton b, bool down) { m_padQueue.emplace_back(b, down); }
// Stored without the dead zone, which is applied on reading, so a changed zone affects values
// already stored.
void Input::SetPadAxis(PadAxis a, float value) { m_padAxes[static_cast<size_t>(a)] = std::clamp(value, -1.0f, 1.0f); }
void Input::SetPadConnected(bool connected) { m_padConnected = connected; }
void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 screen) {
    m_touchQueue.push_back({fingerId, phase, screen});
}
void Input::SetTouchSupported(bool supported) { m_touchSupported = supported; }

}  // namespace folio
