/*
 * Translates SDL's key, mouse button, pad button and axis numbers into the game's codes. Keys that
 * SDL numbers in runs are mapped by offset and the remaining ones by a table search, while pad
 * buttons index an array directly. The functions keep no state, and numbers without a counterpart
 * give None or nullopt.
 */
#include "engine/platform/SdlInputMapping.h"

#include <SDL_gamecontroller.h>
#include <SDL_mouse.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <iterator>

namespace folio {

namespace {
// One entry of the table for keys outside the runs. Several scancodes may share a key, as the two
// Enter keys do.
struct ScancodeKey {
    SDL_Scancode scancode;
    KeyCode key;
};
// clang-format off
constexpr ScancodeKey k_NamedKeys[] = {
    {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_KP_ENTER, KeyCode::Return}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    // A phone's back key: the game hears it as Escape.
    {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
    {SDL_SCANCODE_TAB, KeyCode::Tab}, {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt}, {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_UP, KeyCode::UpArrow}, {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}, {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
};

// Indexed by SDL_GameControllerButton; the guide button belongs to the system, not the game.
constexpr std::optional<PadButton> k_PadButtons[] = {
    PadButton::A, PadButton::B, PadButton::X, PadButton::Y,
    PadButton::Back, std::nullopt, PadButton::Menu,
    PadButton::LeftStick, PadButton::RightStick,
    PadButton::LeftBumper, PadButton::RightBumper,
    PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight,
};
// clang-format on
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == std::size(k_PadButtons));

// Steps through an enum by number, which holds only while the game's codes run in the same order
// as SDL's. Scancode C is 2 past A, so it gives the code 2 past KeyCode::A.
template <class T>
T Offset(T first, int by) {
    return static_cast<T>(static_cast<int>(first) + by);
}
}  // namespace

KeyCode KeyCodeFromScancode(int sdlScancode) {
    // SDL numbers letters, digits (1..9 then 0) and F1..F12 in runs.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
        return Offset(KeyCode::A, sdlScancode - SDL_SCANCODE_A);
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
        return Offset(KeyCode::Alpha1, sdlScancode - SDL_SCANCODE_1);
    // SDL puts 0 after 9, so it cannot share the offset from 1.
    if (sdlScancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
    if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F12)
        return Offset(KeyCode::F1, sdlScancode - SDL_SCANCODE_F1);
    const auto* named = std::find_if(std::begin(k_NamedKeys), std::end(k_NamedKeys),
                                     [&](const ScancodeKey& k) { return k.scancode == sdlScancode; });
    return named == std::end(k_NamedKeys) ? KeyCode::None : named->key;
}

KeyCode KeyCodeFromMouseButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        default: return KeyCode::None;
    }
}

std::optional<PadButton> PadButtonFromSdl(int sdlButton) {
    // Guards the array index: SDL's invalid button is -1, and newer SDL versions number extra
    // buttons past the D-pad.
    if (sdlButton < 0 || sdlButton >= static_cast<int>(std::size(k_PadButtons))) return std::nullopt;
    return k_PadButtons[sdlButton];
}

// The negative side reaches one unit further: -32768 / 32767 is just below -1, hence the clamp.
float AxisFromSdl(int sdlValue) { return std::clamp(static_cast<float>(sdlValue) / 32767.0f, -1.0f, 1.0f); }

}  // namespace folio
