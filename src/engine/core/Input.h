#pragma once
// The input state the game reads each frame: keys and mouse buttons by key code, the mouse
// position, named controller buttons and axes, and touch fingers. Platforms (the SDL window,
// the headless runner) feed events; edges (down / up this frame) are worked out at the start
// of each frame, so a press and release between two frames still shows both edges.
//
// Pad axes are fed raw and read through the controllers' dead zone, here and nowhere else, so
// that whatever feeds them (the window's controller, a scenario, a test) plays alike: a stick
// reads (0, 0) while its deflection as a whole is shorter than the dead zone and unchanged
// beyond it; a trigger reads 0 below it. The windowed platform sets the zone from the platform
// settings ("controllers.deadZone" of settings/platform.json).

#include "engine/core/Math.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

// The keys in rows, as on a keyboard.
// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
    LeftAlt, RightAlt, UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    Count
};
// clang-format on

// "Space", "A", "F12", "Mouse0", ...; None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

// Controller buttons and axes by the game's names (see PadNames.cpp for the full table).
enum class PadButton {
    A,
    B,
    X,
    Y,
    LeftBumper,
    RightBumper,
    Back,
    Menu,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, DpadX, DpadY, Count };
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 deltaPosition;  // since last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // -- read by the game --
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
    static bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
    static bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
    // Screen pixels, origin bottom left.
    static Vector2 mousePosition();
    // World position given directly by a feeder that knows it (the headless runner), used by
    // cameras in place of mapping mousePosition; nothing when not set.
    static std::optional<Vector2> mouseWorldOverride();

    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    static bool GetPadButtonUp(PadButton b);
    // -1..1, up and right positive; triggers 0..1. After the dead zone (see above).
    static float GetPadAxis(PadAxis a);
    static bool padConnected();

    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported();

    // -- fed by platforms, applied at the next BeginFrame --
    void QueueKey(KeyCode key, bool down);
    void SetMousePosition(Vector2 screen);
    void SetMouseWorld(std::optional<Vector2> world);
    void QueuePadButton(PadButton b, bool down);
    // The raw value, clamped to -1..1.
    void SetPadAxis(PadAxis a, float value);
    // Units of full deflection; a stick's dead zone is a radius.
    static constexpr float k_DefaultPadDeadZone = 0.15f;
    void SetPadDeadZone(float deadZone) { m_padDeadZone = deadZone; }
    float padDeadZone() const { return m_padDeadZone; }
    void SetPadConnected(bool connected);
    void QueueTouch(int fingerId, TouchPhase phase, Vector2 screen);
    void SetTouchSupported(bool supported);

    // Applies queued events and works out this frame's edges.
    void BeginFrame();

private:
    static KeyCode MouseKey(int button) {
        return button == 0 ? KeyCode::Mouse0 : button == 1 ? KeyCode::Mouse1 : KeyCode::Mouse2;
    }
    static Input& Current();

    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    static void Apply(ButtonState& s, bool pressed);
    float PadAxisAfterDeadZone(PadAxis a) const;

    std::array<ButtonState, static_cast<size_t>(KeyCode::Count)> m_keys{};
    std::array<ButtonState, static_cast<size_t>(PadButton::Count)> m_padButtons{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> m_padAxes{};
    std::vector<std::pair<KeyCode, bool>> m_keyQueue;
    std::vector<std::pair<PadButton, bool>> m_padQueue;
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    std::vector<TouchEvent> m_touchQueue;
    std::vector<Touch> m_touches;
    Vector2 m_mouse;
    std::optional<Vector2> m_mouseWorld;
    float m_padDeadZone = k_DefaultPadDeadZone;
    bool m_padConnected = false;
    bool m_touchSupported = false;
};

}  // namespace folio
