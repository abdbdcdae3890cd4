#pragma once
// The touch area of touch mode. Up to two fingers play on it: dragging anywhere makes a floating
// joystick centred where the drag began (move, and jump by pushing it upward), a single tap
// fires the main portal at the tapped point and a double tap the secondary one. While it exists
// it is the touch source the input readers ask (see TouchSource.h).
//
// A single tap is only known once the double-tap window has closed, so every single tap waits
// that long. To keep the wait short the window learns from the player: after 20 double taps it
// shrinks by nine tenths of the average time that was still left in it at the second tap. The
// measurements and the result are kept in the player's preferences.
//
// It updates after the event system and before the input readers in every frame, so the
// joystick and taps of a frame's pointer events reach the controls in that same frame.
//
// Only fingers 0 and 1 take part; every handler ignores pointer ids above 1, and the mouse
// (pointer -1) as well: on a touch laptop a mouse lift would otherwise always count as a tap,
// since -1 is also the pointers' "none". (On a desktop, --touch makes the mouse finger 0.)

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "input/TouchSource.h"

#include <optional>

namespace folio {

class TouchInputV2 final : public Component,
                           public TouchSource,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
    FOLIO_TYPE(TouchInputV2)
public:
    // The live touch area, or null.
    static TouchInputV2* Instance() { return s_Instance.get(); }

    // Joystick deflection (pixels) that reads as a full push.
    static constexpr float k_JoystickRadius = 100.0f;
    // Double taps measured before the window is shortened.
    static constexpr int k_DoubleTapsToCalibrate = 20;

    Vector2 joystickPosition;       // screen pixels where the current drag began: the joystick's centre
    Vector2 inputVector;            // the joystick, length at most 1
    float deadZone = 0;             // joystick deflection, 0..1 of a full push, that reads as none (a setting)
    int firingPointer = -1;         // the pointer that may still become a tap; -1 none
    int movingPointer = -1;         // the pointer driving the joystick; -1 none
    bool isMainFired = false;       // a single tap was resolved and not yet read
    bool isSecondaryFired = false;  // a double tap was resolved and not yet read
    Vector3 position;               // world position of the last resolved tap
    int tapCount = 0;               // taps in the current window
    float nextTime = 0;             // game time at which the current window closes
    std::optional<PointerEventData> eventDataFromFirstTap;  // the window's first tap
    float timeBetweenTaps = 0.2f;                           // the double-tap window, seconds; calibrated and kept
    bool canJump = true;                                    // the next upward stroke may jump
    float verticalAxisLimitForJump = 0.3f;                  // joystick y past which a stroke jumps
    float maxHoldingTime = 0.5f;                            // seconds a finger may rest and still lift as a tap
    float holdingTimePoint = 0;                             // game time at which the firing pointer stops counting
    int doubleTapCount = 0;                                 // double taps measured so far; kept
    float accumulatedTimeDifference = 0;           // window time left at each measured second tap, summed; kept
    bool isDoubleTapTimeoutRecordingDone = false;  // the window is calibrated; kept

    float Horizontal() const override { return inputVector.x; }
    float Vertical() const override { return inputVector.y; }
    bool GetJumpDown() override;
    bool GetJumpHeld() override { return JumpConditionHolds(); }
    bool GetMainFireStatus() override;
    bool GetSecondaryFireStatus() override;
    Vector3 GetPosition() const override { return position; }

    // A press may become a tap; one that was driving the joystick lets go of it.
    void OnPointerDown(PointerEventData& e) override;
    // The firing pointer lifting counts a tap of the window.
    void OnPointerUp(PointerEventData& e) override;
    // A drag takes its pointer away from firing and centres the joystick where it stands.
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Awake() override;
    // Clears the gesture state and loads the calibration.
    void Start() override;
    // Resolves a closed window, re-arms the jump, and lets a finger resting too long go.
    void Update() override;
    // Stores the calibration.
    void OnDestroy() override;

private:
    // The joystick points into the jump zone: upward, or downward while gravity is inverted.
    bool JumpConditionHolds() const;
    void ResolveTaps();

    static Ref<TouchInputV2> s_Instance;
    bool m_CalibrationLoaded = false;
};

}  // namespace folio
