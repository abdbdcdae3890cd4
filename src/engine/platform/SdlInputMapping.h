#pragma once
// How SDL's devices map onto the game's input codes. Plain functions over SDL's numbers (taken as
// int so that this header stays free of SDL), shared by the windowed platform and its tests.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <optional>

namespace folio {

// The key at a physical key position (an SDL_Scancode), so that the game's keys stay where they
// are on any keyboard layout; None for keys the game has no code for.
KeyCode KeyCodeFromScancode(int sdlScancode);

// Mouse0 (left), Mouse1 (right), Mouse2 (middle) for SDL_BUTTON_LEFT / RIGHT / MIDDLE; None else.
KeyCode KeyCodeFromMouseButton(int sdlButton);

// The named pad button of an SDL_GameControllerButton; nothing for buttons the game does not use.
std::optional<PadButton> PadButtonFromSdl(int sdlButton);

// SDL axis units (-32768..32767) to -1..1.
float AxisFromSdl(int sdlValue);

// A stick deflection with the radial dead zone applied: (0, 0) when it is shorter than
// `deadZone`, unchanged otherwise. Units of full deflection.
Vector2 ApplyStickDeadZone(Vector2 stick, float deadZone);
// A trigger pull (0..1): 0 below `deadZone`, unchanged otherwise.
float ApplyTriggerDeadZone(float pull, float deadZone);

}  // namespace folio
