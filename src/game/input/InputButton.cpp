#include "input/InputButton.h"

#include "input/ControllerNames.h"
#include "input/TouchSource.h"

namespace folio {

namespace {
// After a physics step the fresh value stands alone; without one it adds to what the step
// consumers have not yet seen.
void Latch(bool& state, bool& latch, bool fresh, bool physicsStepHappened) {
    if (physicsStepHappened) {
        state = fresh;
        latch = fresh;
        return;
    }
    state = fresh || latch;
    latch = latch || state;
}
}  // namespace

InputButton::InputButton(KeyCode key, XboxControllerButtons controllerButton)
    : InputButton(key, controllerButton, TouchAxes::None) {}

InputButton::InputButton(KeyCode key, XboxControllerButtons controllerButton, TouchAxes touchInput)
    : key(key), controllerButton(controllerButton), touchInput(touchInput) {}

InputButton::InputButton(TouchAxes touchInput) : touchInput(touchInput) {}

void InputButton::Get(bool physicsStepHappened, InputType inputType) {
    if (!m_Enabled) {
        Down = Held = Up = false;
        return;
    }
    if (!m_GettingInput) {
        WatchWhileAway(inputType);
        return;
    }
    if (inputType == InputType::Touch) {
        ReadTouch(physicsStepHappened);
        return;
    }
    if (const std::optional<DeviceState> fresh = ReadDevice(inputType)) ReadLatched(physicsStepHappened, *fresh);
}

std::optional<InputButton::DeviceState> InputButton::ReadDevice(InputType inputType) const {
    switch (inputType) {
        case InputType::MouseAndKeyboard:
            return DeviceState{Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)};
        case InputType::Controller: {
            const ControllerButtonState pad = ReadControllerButton(controllerButton);
            return DeviceState{pad.down, pad.held, pad.up};
        }
        case InputType::Touch: break;
    }
    return std::nullopt;
}

void InputButton::WatchWhileAway(InputType inputType) {
    const std::optional<DeviceState> fresh = ReadDevice(inputType);
    if (!fresh) return;
    if (fresh->down) m_PressBeganAway = true;
    if (!fresh->held) m_PressBeganAway = false;
}

void InputButton::ReadLatched(bool physicsStepHappened, DeviceState fresh) {
    if (m_PressBeganAway) {
        // Reported from its release on, or from a new press.
        m_PressBeganAway = fresh.held && !fresh.down;
        if (!fresh.down) fresh = {};
    }
    Latch(Down, m_AfterStepDown, fresh.down, physicsStepHappened);
    Latch(Held, m_AfterStepHeld, fresh.held, physicsStepHappened);
    Latch(Up, m_AfterStepUp, fresh.up, physicsStepHappened);
}

void InputButton::ReadTouch(bool physicsStepHappened) {
    if (key == KeyCode::Escape) {
        Down = Input::GetKeyDown(key);
        Held = Input::GetKey(key);
        Up = Input::GetKeyUp(key);
    }
    switch (touchInput) {
        case TouchAxes::VerticalAxis: {
            TouchSource& touch = TouchSource::Active();
            const bool down = touch.GetJumpDown();
            const bool held = touch.GetJumpHeld();
            Latch(Down, m_AfterStepDown, down, physicsStepHappened);
            Latch(Held, m_AfterStepHeld, held, physicsStepHappened);
            break;
        }
        // Taps resolve late and once, so they land in Up alone. A tap made while control was
        // away (on a screen over the page, behind the loading card) is dropped when it returns,
        // as a held key is.
        case TouchAxes::MainFire:
            Up = TouchSource::Active().GetMainFireStatus() && !m_DropTapOnReturn;
            m_DropTapOnReturn = false;
            break;
        case TouchAxes::SecondaryFire:
            Up = TouchSource::Active().GetSecondaryFireStatus() && !m_DropTapOnReturn;
            m_DropTapOnReturn = false;
            break;
        default: break;
    }
}

Routine InputButton::ReleaseControl(bool resetValues) {
    m_GettingInput = false;
    if (!resetValues) co_return;
    if (Down) Up = true;
    Down = Held = false;
    m_AfterStepDown = m_AfterStepHeld = m_AfterStepUp = false;
    co_await NextFrame{};
    Up = false;
}

}  // namespace folio
