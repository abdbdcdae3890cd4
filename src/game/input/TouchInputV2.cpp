/*
 * Turns pointer presses, lifts and drags into a joystick vector and into pending taps that readers
 * collect through the getters. A press makes its finger the firing pointer; a lift while it still
 * holds that role counts a tap, whereas a drag or too long a hold ends the role. The first tap
 * opens a time window, and Update hands the count to ResolveTaps once it has closed. Start loads
 * the window's calibration and OnDestroy stores it, both through PlayerPrefs.
 */
#include "input/TouchInputV2.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "input/PlayerInput.h"

#include <charconv>
#include <cmath>
#include <string>

namespace folio {

namespace {

// Fingers 0 and 1 play; further fingers and the mouse (pointer -1, also the pointers' "none")
// do not.
constexpr int k_FirstPointer = 0;
constexpr int k_LastPointer = 1;

// Start reads these four preference keys and OnDestroy writes them. Renaming one drops the
// calibration players already have stored.
constexpr const char* k_DoubleTapCountKey = "doubleTapCount";
constexpr const char* k_AccumulatedTimeDifferenceKey = "accumulatedTimeDifference";
constexpr const char* k_RecordingDoneKey = "isDoubleTapTimeoutRecordingDone";
constexpr const char* k_TimeBetweenTapsKey = "timeBetweenTaps";

bool Ignored(const PointerEventData& e) { return e.pointerId < k_FirstPointer || e.pointerId > k_LastPointer; }

// The shortest text that reads back as the same float ("0.2", "0.11").
std::string Number(float value) {
    // The shortest form of a float fits easily, so the error code goes unchecked. to_chars writes
    // no terminator, hence the string built from the end pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The first tap of the window as it shows in a state dump: its pointer and screen points, or
// null when the window has none.
nlohmann::json FirstTapToJson(const std::optional<PointerEventData>& tap) {
    if (!tap) return nullptr;
    return {{"pointerId", tap->pointerId}, {"position", tap->position}, {"pressPosition", tap->pressPosition}};
}

std::optional<PointerEventData> FirstTapFromJson(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) throw FieldError{"expected null or {\"pointerId\", \"position\", \"pressPosition\"}"};
    PointerEventData tap;
    tap.pointerId = j.value("pointerId", -1);
    if (j.contains("position")) tap.position = j.at("position").get<Vector2>();
    tap.pressPosition = j.contains("pressPosition") ? j.at("pressPosition").get<Vector2>() : tap.position;
    return tap;
}

}  // namespace

Ref<TouchInputV2> TouchInputV2::s_Instance;

FOLIO_REGISTER(TouchInputV2) {
    // Its joystick and taps, resolved from this frame's pointer events, are read by PlayerInput
    // in the same frame.
    type.UpdateOrder(UpdateOrders::k_PointerControls);
    type.Field("joystickPosition", &TouchInputV2::joystickPosition);
    type.Field("inputVector", &TouchInputV2::inputVector);
    type.Field("deadZone", &TouchInputV2::deadZone);
    type.Field("firingPointer", &TouchInputV2::firingPointer);
    type.Field("movingPointer", &TouchInputV2::movingPointer);
    type.Field("isMainFired", &TouchInputV2::isMainFired);
    type.Field("isSecondaryFired", &TouchInputV2::isSecondaryFired);
    type.Field("position", &TouchInputV2::position);
    type.Field("tapCount", &TouchInputV2::tapCount);
    type.Field("nextTime", &TouchInputV2::nextTime);
    type.Property<nlohmann::json>(
        "eventDataFromFirstTap", [](const TouchInputV2& t) { return FirstTapToJson(t.eventDataFromFirstTap); },
        [](TouchInputV2& t, nlohmann::json j) { t.eventDataFromFirstTap = FirstTapFromJson(j); });
    type.Field("timeBetweenTaps", &TouchInputV2::timeBetweenTaps);
    type.Field("canJump", &TouchInputV2::canJump);
    type.Field("verticalAxisLimitForJump", &TouchInputV2::verticalAxisLimitForJump);
    type.Field("maxHoldingTime", &TouchInputV2::maxHoldingTime);
    type.Field("holdingTimePoint", &TouchInputV2::holdingTimePoint);
    type.Field("doubleTapCount", &TouchInputV2::doubleTapCount);
    type.Field("accumulatedTimeDifference", &TouchInputV2::accumulatedTimeDifference);
    type.Field("isDoubleTapTimeoutRecordingDone", &TouchInputV2::isDoubleTapTimeoutRecordingDone);
}

void TouchInputV2::Awake() {
    s_Instance = this;
    TouchSource::Register(*this);
}

void TouchInputV2::Start() {
    joystickPosition = Vector2::zero();
    inputVector = Vector2::zero();
    position = Vector3::zero();
    isMainFired = false;
    isSecondaryFired = false;
    firingPointer = -1;
    movingPointer = -1;
    tapCount = 0;
    nextTime = 0;
    eventDataFromFirstTap.reset();
    holdingTimePoint = 0;
    canJump = true;

    m_CalibrationLoaded = true;
    // Each current field value is passed as the fallback, so a player without stored preferences
    // keeps the values set on the component.
    doubleTapCount = PlayerPrefs::GetInt(k_DoubleTapCountKey, doubleTapCount);
    accumulatedTimeDifference = PlayerPrefs::GetFloat(k_AccumulatedTimeDifferenceKey, accumulatedTimeDifference);
    isDoubleTapTimeoutRecordingDone =
        PlayerPrefs::GetInt(k_RecordingDoneKey, isDoubleTapTimeoutRecordingDone ? 1 : 0) == 1;
    timeBetweenTaps = PlayerPrefs::GetFloat(k_TimeBetweenTapsKey, timeBetweenTaps);
    Debug::LogDebug("timeBetweenTaps: " + Number(timeBetweenTaps));
}

void TouchInputV2::OnDestroy() {
    // Another touch area may have taken the slot in its own Awake, so only this object's own entry
    // is cleared.
    if (s_Instance == this) s_Instance = nullptr;
    // A touch area that never started (its canvas hidden outside touch mode) never loaded the
    // stored calibration; writing its defaults back would wipe the player's.
    if (!m_CalibrationLoaded) return;
    PlayerPrefs::SetInt(k_DoubleTapCountKey, doubleTapCount);
    PlayerPrefs::SetFloat(k_AccumulatedTimeDifferenceKey, accumulatedTimeDifference);
    PlayerPrefs::SetInt(k_RecordingDoneKey, isDoubleTapTimeoutRecordingDone ? 1 : 0);
    PlayerPrefs::SetFloat(k_TimeBetweenTapsKey, timeBetweenTaps);
    PlayerPrefs::Save();
}

void TouchInputV2::Update() {
    const float now = Time::time();
    if (now > nextTime && tapCount != 0) {
        ResolveTaps();
        tapCount = 0;
    }
    // GetJumpDown disarms the jump, and only a stick outside the jump zone arms it again, so
    // holding it up gives one jump.
    if (!JumpConditionHolds()) canJump = true;
    if (firingPointer != -1 && now > holdingTimePoint) firingPointer = -1;
}

bool TouchInputV2::JumpConditionHolds() const {
    const PlayerInput* input = PlayerInput::Instance();
    // Two conditions shape the zone: y past the limit, and y at least half of |x|, which keeps
    // mostly sideways pushes out. With the limit 0.3, (0.8, 0.35) passes the first but fails the
    // second, since 0.35 < 0.4; (0.6, 0.35) passes both.
    const float x = std::fabs(inputVector.x), y = inputVector.y;
    if (input && input->isActiveAndEnabled() && input->IsInverted)
        return y < -verticalAxisLimitForJump && y <= -0.5f * x;
    return y > verticalAxisLimitForJump && y >= 0.5f * x;
}

bool TouchInputV2::GetJumpDown() {
    if (!canJump || !JumpConditionHolds()) return false;
    canJump = false;
    return true;
}

bool TouchInputV2::GetMainFireStatus() {
    const bool fired = isMainFired;
    isMainFired = false;
    return fired;
}

bool TouchInputV2::GetSecondaryFireStatus() {
    const bool fired = isSecondaryFired;
    isSecondaryFired = false;
    return fired;
}

// Runs once per closed window, before Update clears tapCount. The position moves for any count,
// also for three or more taps that fire nothing; without a main camera it keeps its last value.
void TouchInputV2::ResolveTaps() {
    // Portals go where the first finger touched, also for a double tap.
    if (const Camera* camera = Camera::main(); camera && eventDataFromFirstTap) {
        const Vector2 at = eventDataFromFirstTap->position;
        const Vector3 world = camera->ScreenToWorldPoint({at.x, at.y, 0});
        position = {world.x, world.y, 0};
    }
    if (tapCount == 1) {
        Debug::Log("SingleTap");
        isMainFired = true;
    } else if (tapCount > 2) {
        Debug::Log("More than 2 taps -> do nothing");
    } else if (tapCount == 2) {
        Debug::Log("DoubleTap");
        isSecondaryFired = true;
        // The count is at least 20 here, so the average below never divides by zero. With a 0.2 s
        // window and 2.0 s summed over 20 double taps the average is 0.1 s, and the window becomes
        // 0.2 - 0.09 = 0.11 s. The flag makes this happen only once.
        if (!isDoubleTapTimeoutRecordingDone && doubleTapCount >= k_DoubleTapsToCalibrate) {
            // Players who double tap quickly should not wait the full window for a single tap.
            timeBetweenTaps =
                timeBetweenTaps + (accumulatedTimeDifference / static_cast<float>(doubleTapCount)) * -0.9f;
            isDoubleTapTimeoutRecordingDone = true;
            Debug::LogDebug("timeBetweenTaps: " + Number(timeBetweenTaps));
        }
    }
}

void TouchInputV2::OnPointerDown(PointerEventData& e) {
    if (Ignored(e)) return;
    if (movingPointer == e.pointerId) movingPointer = -1;
    // There is one firing slot: a second finger pressing takes it over, and the first finger's
    // lift then counts no tap. The hold limit restarts with it.
    firingPointer = e.pointerId;
    holdingTimePoint = Time::time() + maxHoldingTime;
}

void TouchInputV2::OnPointerUp(PointerEventData& e) {
    if (Ignored(e) || e.pointerId != firingPointer) return;
    const float now = Time::time();
    tapCount += 1;
    if (tapCount == 1) {
        eventDataFromFirstTap = e;
        // The first lift fixes the closing time and later taps do not extend it. With a 0.2 s
        // window, a first lift at 10.0 closes it at 10.2, and a second at 10.1 adds 0.1 to the
        // sum.
        nextTime = now + timeBetweenTaps;
    } else if (tapCount == 2 && !isDoubleTapTimeoutRecordingDone) {
        doubleTapCount += 1;
        accumulatedTimeDifference += nextTime - now;
    }
    firingPointer = -1;
}

void TouchInputV2::OnBeginDrag(PointerEventData& e) {
    if (Ignored(e)) return;
    Debug::Log("Drag Begin");
    if (firingPointer == e.pointerId) firingPointer = -1;
    // The latest drag wins the joystick. A finger that was dragging before then fails the check in
    // OnDrag and OnEndDrag, so it can neither steer nor centre the stick.
    movingPointer = e.pointerId;
    // The event system starts a drag once the finger has left its press by the drag threshold;
    // the joystick is centred where the finger is then, not where it went down.
    joystickPosition = e.position;
}

void TouchInputV2::OnDrag(PointerEventData& e) {
    if (Ignored(e) || e.pointerId != movingPointer) return;
    const Vector2 d = e.position - joystickPosition;
    // Up to 100 pixels the push is proportional, beyond that only its direction counts: 50 pixels
    // right gives (0.5, 0), 300 gives (1, 0). The dead zone applies after scaling, so 0.2 swallows
    // drags shorter than 20 pixels.
    inputVector = d.magnitude() > k_JoystickRadius ? d.normalized() : d / k_JoystickRadius;
    if (inputVector.magnitude() < deadZone) inputVector = Vector2::zero();
}

void TouchInputV2::OnEndDrag(PointerEventData& e) {
    if (Ignored(e) || e.pointerId != movingPointer) return;
    Debug::Log("Drag End");
    inputVector = Vector2::zero();
    movingPointer = -1;
}

}  // namespace folio
