#pragma once
// One button of the game's controls: a keyboard key or mouse button, a controller button and a
// touch signal, of which the owner's input type picks one each frame.
//
// Presses are latched across frames that run no physics step: a press or release seen in such
// a frame stays visible in Down / Up (and Held stays on) until the first read after a physics
// step, so fixed-step code never misses a tap that fell between two steps. A read that follows
// a physics step reports exactly the device's state of that frame.
//
// Across a spell without control (a pause, a respawn) a key or pad button held from before
// reads on as held when control returns, so a held jump or run goes on. A press that began
// while control was away belongs to whatever had the player's attention then (the click on a
// pause screen's Resume button): it is not reported at all, neither held nor released, so it
// fires nothing. Touch taps made while control was away are dropped in the same spirit.

#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "input/InputTypes.h"

#include <optional>

namespace folio {

class InputComponent;

class InputButton {
public:
    KeyCode key = KeyCode::None;
    XboxControllerButtons controllerButton = XboxControllerButtons::None;
    // The touch signal that drives the button in touch mode.
    TouchAxes touchInput = TouchAxes::None;

    // The state readers see: went down this frame, is held, went up this frame. Written by the
    // reads; owners that replay recorded input set them directly.
    bool Down = false;
    bool Held = false;
    bool Up = false;

    // Every button starts enabled and getting input, with nothing pressed.
    InputButton() = default;
    InputButton(KeyCode key, XboxControllerButtons controllerButton);
    InputButton(KeyCode key, XboxControllerButtons controllerButton, TouchAxes touchInput);
    explicit InputButton(TouchAxes touchInput);

    // A disabled button reads as idle (all states false) every frame, whether or not it is
    // getting input.
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    void Enable() { m_Enabled = true; }
    void Disable() { m_Enabled = false; }

    // False while control is released: the reads leave the states as they are.
    bool GettingInput() const { return m_GettingInput; }
    // Resumes reading (see above for presses made while control was away).
    void GainControl() {
        if (!m_GettingInput) m_DropTapOnReturn = true;
        m_GettingInput = true;
    }

    // Reads this frame's state from the device `inputType` names; `physicsStepHappened` tells
    // whether a physics step has run since the previous read (see the latching above). In
    // touch mode the Escape key still reads from the keyboard, unlatched, so pausing works.
    void Get(bool physicsStepHappened, InputType inputType);

private:
    friend class InputComponent;

    // Stops reading. With `resetValues` the button lets go: a press in progress reports Up for
    // one frame, everything else clears. Runs as a routine of the owning component, which
    // must outlive it.
    Routine ReleaseControl(bool resetValues);

    // This frame's key or pad button, for the input types that have one.
    struct DeviceState {
        bool down = false, held = false, up = false;
    };
    std::optional<DeviceState> ReadDevice(InputType inputType) const;
    // While control is away: notes presses that begin then.
    void WatchWhileAway(InputType inputType);
    void ReadLatched(bool physicsStepHappened, DeviceState fresh);
    void ReadTouch(bool physicsStepHappened);

    bool m_Enabled = true;
    bool m_GettingInput = true;
    // A press began while control was away and has not been let go yet.
    bool m_PressBeganAway = false;
    // The next tap read is one resolved while control was away.
    bool m_DropTapOnReturn = false;
    // Each state seen since the last physics step.
    bool m_AfterStepDown = false;
    bool m_AfterStepHeld = false;
    bool m_AfterStepUp = false;
};

}  // namespace folio
