#pragma once
// The kinds of control the game's input reads. All are stored and compared as integers (scenes
// and saved snapshots hold the numbers), so the values are fixed.

namespace folio {

// Where the player's controls come from.
enum class InputType { MouseAndKeyboard = 0, Controller = 1, Touch = 2 };

// The controller buttons the game binds, in the layout of an Xbox pad.
enum class XboxControllerButtons {
    None = 0,
    A = 1,
    B = 2,
    X = 3,
    Y = 4,
    Leftstick = 5,
    Rightstick = 6,
    View = 7,
    Menu = 8,
    LeftBumper = 9,
    RightBumper = 10,
};

// The controller axes the game binds; sticks and d-pad read -1..1 (up and right positive),
// triggers 0..1.
enum class XboxControllerAxes {
    None = 0,
    LeftstickHorizontal = 1,
    LeftstickVertical = 2,
    DpadHorizontal = 3,
    DpadVertical = 4,
    RightstickHorizontal = 5,
    RightstickVertical = 6,
    LeftTrigger = 7,
    RightTrigger = 8,
};

// The signals the touch controls give: the joystick's two directions and the two kinds of tap.
enum class TouchAxes { None = 0, HorizontalAxis = 1, VerticalAxis = 2, MainFire = 3, SecondaryFire = 4 };

}  // namespace folio
