#pragma once
// How SDL's devices map onto the game's input codes. Plain functions over SDL's numbers (taken as
// int so that this header stays free of SDL), shared by the windowed platform and its tests.

#include "engine/core/Input.h"

#include <optional>

namespace folio {

// The key at a physical key position (an SDL_Scancode), so that the game's keys stay where they
// are on any keyboard layout; None for keys the game has no code for.
KeyCode KeyCodeFromScancode(int sdlScancode);

// Mouse0 (left), Mouse1 (right), Mouse2 (middle) for SDL_BUTTON_LEFT / RIGHT / MIDDLE; None else.
KeyCode KeyCodeFromMouseButton(int sdlButton);

// The named pad button of an SDL_GameControllerButton; nothing for buttons the game does not use.
std::optional<PadButton> PadButtonFromSdl(int sdlButton);

// SDL axis units (-32768..32767) to -1..1, raw (Input applies the dead zone).
float AxisFromSdl(int sdlValue);

}  // namespace folio
