// The touch controls, driven by fingers through the event system: taps resolved into portal
// shots once their window closes, the floating joystick and its jump stroke, the double-tap
// window the controls learn from the player (and keep across restarts), and the crosshair that
// can be dragged into the world.

#include "InputTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/PlayerInput.h"
#include "input/TouchAimV2.h"
#include "input/TouchInputV2.h"
#include "input/TouchSource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folio {
namespace {

using inputtest::k_Frame;
using testsupport::LogCapture;
using testsupport::TempDir;

// Rounds to the nearest frame, since a quotient such as 0.05 / k_Frame may land just below 3 and
// plain truncation would then lose a frame.
constexpr int Frames(float seconds) { return static_cast<int>(seconds / k_Frame + 0.5f); }

// One thing a finger does; each takes a frame, Wait as many as its seconds fill.
struct Action {
    enum Kind { Down, Move, Up, Wait } kind;
    int finger = 0;
    Vector2 at;
    float seconds = 0;
};
Action Down(int finger, Vector2 at) { return {Action::Down, finger, at}; }
Action Move(int finger, Vector2 at) { return {Action::Move, finger, at}; }
Action Up(int finger, Vector2 at) { return {Action::Up, finger, at}; }
Action Wait(float seconds) { return {Action::Wait, 0, {}, seconds}; }

// Holds one touch scene and the preferences file it calibrates into. The engine is optional so
// that a test can tear it down and start another over the same file, as a restart would. The raw
// pointers belong to the current scene and are stale once the engine is reset, until BuildScene
// sets them again.
class TouchControlsTest : public ::testing::Test {
protected:
    // The preferences must be open on this test's own file before the scene is built, because the
    // controls read their stored tap window when they start. Closing first drops whatever file was
    // open before.
    TouchControlsTest() {
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(false);
        PlayerPrefs::Close();
        PlayerPrefs::Open(PrefsFile());
        BuildScene();
    }
    // The engine has to go while the preferences are still open, since its controls write to them
    // during teardown.
    ~TouchControlsTest() override {
        engine_.reset();  // the controls store their calibration as they go
        PlayerPrefs::Close();
        Log::SetConsoleEnabled(true);
    }

    std::filesystem::path PrefsFile() const { return dir_.path() / "prefs.json"; }

    // A full-screen touch area under a main camera that is off the origin, so that screen
    // points and world points differ.
    void BuildScene() {
        // Replacing the engine discards the previous scene, so this can be called once per case.
        // The preferences, the captured log and firstLift_ live outside it and carry over unless
        // the test clears them.
        engine_.emplace();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({3, -2, -10});
        camera_ = camera->AddComponent<Camera>();
        canvas_ = GameObject::Create("Canvas")->AddComponent<Canvas>();
        auto* area = GameObject::Create("Touch Area", canvas_->transform())->AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the area over the whole canvas,
        // so any screen point used by the tests lands on it.
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        area->sizeDelta = {0, 0};
        area->gameObject()->AddComponent<Image>();
        touch_ = area->gameObject()->AddComponent<TouchInputV2>();
        // One frame lets the new components start before the first finger arrives.
        Frame();
    }

    void Frame() { engine_->RunFrame(k_Frame); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Each event is followed by a frame, so gestures have a real duration. A tap takes two frames,
    // and the time between two lifts can be counted from the list of actions.
    void Finger(int finger, TouchPhase phase, Vector2 at) {
        engine_->input().QueueTouch(finger, phase, at);
        Frame();
    }
    void Play(const std::vector<Action>& gesture) {
        for (const Action& a : gesture) {
            switch (a.kind) {
                case Action::Down: Finger(a.finger, TouchPhase::Began, a.at); break;
                case Action::Move: Finger(a.finger, TouchPhase::Moved, a.at); break;
                case Action::Up:
                    Finger(a.finger, TouchPhase::Ended, a.at);
                    // The time is read after the frame that handled the lift, so it is the game
                    // time the controls saw. Fingers above 1 are left out because their lifts open
                    // no tap window.
                    if (a.finger <= 1 && !firstLift_) firstLift_ = Lift{Time::time(), a.at};
                    break;
                case Action::Wait: RunFrames(Frames(a.seconds)); break;
            }
        }
    }
    void Tap(int finger, Vector2 at) { Play({Down(finger, at), Up(finger, at)}); }

    // Runs frames for a second, noting the game time at which a shot first shows; the shot is
    // only looked at, not taken.
    std::optional<float> SettleAndNoteFireTime() {
        // The fields are read directly, since the status getters would clear the shot and leave
        // the caller nothing to check.
        std::optional<float> firedAt;
        for (int i = 0; i < Frames(1.0f); ++i) {
            Frame();
            if (!firedAt && (touch_->isMainFired || touch_->isSecondaryFired)) firedAt = Time::time();
        }
        return firedAt;
    }

    Vector3 WorldPointOf(Vector2 screen) const { return camera_->ScreenToWorldPoint({screen.x, screen.y, 0}); }

    struct Lift {
        float time;
        Vector2 at;
    };

    TempDir dir_{"folio-touch"};
    LogCapture log_;
    std::optional<Engine> engine_;
    Camera* camera_ = nullptr;
    Canvas* canvas_ = nullptr;
    TouchInputV2* touch_ = nullptr;
    std::optional<Lift> firstLift_;  // the first lift of finger 0 or 1: where a window would open
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Counts whole lines that match exactly, so a line that merely contains the text is not included.
int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

constexpr Vector2 k_A{500, 300};
constexpr Vector2 k_B{1400, 800};
constexpr Vector2 k_Stick{200, 200};

TEST_F(TouchControlsTest, TouchesResolveIntoShotsOnceTheTapWindowCloses) {
    struct Case {
        const char* name;
        std::vector<Action> gesture;
        bool main, secondary;
        const char* logLine;  // how the window was resolved; null when it never opened
    };
    // The rows come in groups: gestures that open a window, then gestures that don't. Resting for
    // 0.4 s still counts as a tap and 0.6 s no longer does. Moves of 12 and 15 pixels are drags,
    // even when the movement only shows in the lift itself. In the steering row finger 0 never
    // lifts, so the window is timed from finger 1.
    const Case cases[] = {
        {"a tap", {Down(0, k_A), Up(0, k_A)}, true, false, "SingleTap"},
        {"a finger resting 0.4 s", {Down(0, k_A), Wait(0.4f), Up(0, k_A)}, true, false, "SingleTap"},
        {"a double tap, the second one elsewhere",
         {Down(0, k_A), Up(0, k_A), Wait(0.05f), Down(0, k_B), Up(0, k_B)},
         false,
         true,
         "DoubleTap"},
        {"two fingers tapping in turn", {Down(0, k_A), Up(0, k_A), Down(1, k_B), Up(1, k_B)}, false, true, "DoubleTap"},
        {"a triple tap",
         {Down(0, k_A), Up(0, k_A), Down(0, k_A), Up(0, k_A), Down(0, k_A), Up(0, k_A)},
         false,
         false,
         "More than 2 taps -> do nothing"},
        {"a tap of the second finger while the first steers",
         {Down(0, k_Stick), Move(0, k_Stick + Vector2{30, 0}), Down(1, k_A), Up(1, k_A)},
         true,
         false,
         "SingleTap"},
        {"a third finger's press beside a tap",
         {Down(0, k_A), Down(2, k_B), Up(2, k_B), Up(0, k_A)},
         true,
         false,
         "SingleTap"},
        {"a finger resting 0.6 s", {Down(0, k_A), Wait(0.6f), Up(0, k_A)}, false, false, nullptr},
        {"a drag just past the threshold",
         {Down(0, k_A), Move(0, k_A + Vector2{12, 0}), Up(0, k_A + Vector2{12, 0})},
         false,
         false,
         nullptr},
        {"a finger lifted as it crosses the threshold",
         {Down(0, k_A), Up(0, k_A + Vector2{15, 0})},
         false,
         false,
         nullptr},
        {"a third finger's tap", {Down(2, k_A), Up(2, k_A)}, false, false, nullptr},
    };
    const char* const resolutions[] = {"SingleTap", "DoubleTap", "More than 2 taps -> do nothing"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new scene, so a shot, an aim point or a tap count from the row
        // before can't leak into it. The lift record and the log have to be cleared separately.
        BuildScene();
        firstLift_.reset();
        log_.others.clear();
        Play(c.gesture);
        const std::optional<float> firedAt = SettleAndNoteFireTime();

        EXPECT_EQ(touch_->isMainFired, c.main);
        EXPECT_EQ(touch_->isSecondaryFired, c.secondary);
        for (const char* line : resolutions)
            EXPECT_EQ(CountOf(log_.others, line), c.logLine && std::string(c.logLine) == line ? 1 : 0) << line;
        if (c.main || c.secondary) {
            ASSERT_TRUE(firedAt && firstLift_);
            // Not before the window opened by the first lift has closed, and at the first frame after.
            EXPECT_GT(*firedAt, firstLift_->time + 0.2f);
            // One frame is the longest the closing can go unnoticed, and the extra hundredth of a
            // frame absorbs rounding in the accumulated time.
            EXPECT_LE(*firedAt, firstLift_->time + 0.2f + k_Frame * 1.01f);
        }
        // Even a window that fires nothing aims where it opened.
        if (c.logLine) {
            // The aim belongs to the first lift. In the double tap that ends at k_B the expected
            // point is still the one under k_A.
            ASSERT_TRUE(firstLift_);
            ExpectNear(touch_->GetPosition(), WorldPointOf(firstLift_->at));
        } else {
            // With no window ever opened nothing has set the aim, so it keeps its initial zero.
            EXPECT_EQ(touch_->GetPosition(), Vector3::zero());
        }
        // A shot waits, a second after it was resolved, for someone to read it, and is read once.
        EXPECT_EQ(touch_->GetMainFireStatus(), c.main);
        EXPECT_EQ(touch_->GetSecondaryFireStatus(), c.secondary);
        EXPECT_FALSE(touch_->GetMainFireStatus());
        EXPECT_FALSE(touch_->GetSecondaryFireStatus());
    }
}

// The handlers are called directly here, because going through the event system would give just
// one of the two orders.
TEST_F(TouchControlsTest, ADraggedFingerNeverTapsWhicheverOfItsEndsComesFirst) {
    // The event system sends the lift before the end of the drag; both orders leave no tap.
    for (const bool liftFirst : {true, false}) {
        SCOPED_TRACE(liftFirst ? "lift, then drag end" : "drag end, then lift");
        BuildScene();
        PointerEventData e;
        e.pointerId = 0;
        e.position = k_A;
        touch_->OnPointerDown(e);
        e.position = k_A + Vector2{12, 0};
        touch_->OnBeginDrag(e);
        touch_->OnDrag(e);
        if (liftFirst) touch_->OnPointerUp(e);
        touch_->OnEndDrag(e);
        if (!liftFirst) touch_->OnPointerUp(e);
        // The count is checked at once as well as after the wait. A tap counted by mistake would
        // show here before any window has had time to close.
        EXPECT_EQ(touch_->tapCount, 0);
        SettleAndNoteFireTime();
        EXPECT_FALSE(touch_->GetMainFireStatus());
    }
}

TEST_F(TouchControlsTest, TheJoystickIsCentredWhereTheDragBeganAndItsUpwardStrokeJumps) {
    struct Case {
        const char* name;
        Vector2 pull;  // pixels from the joystick's centre
        Vector2 stick;
        bool jumps, jumpsInverted;
    };
    // The joystick's radius is 100 pixels, so a pull of 50 gives 0.5, and one of 300 is held at 1.
    // A jump needs enough height and a steep enough angle: 0.35 up with 0.2 sideways jumps, 0.25
    // straight up is too low, and 0.4 up with 0.9 sideways is too flat.
    const Case cases[] = {
        {"half a radius right", {50, 0}, {0.5f, 0}, false, false},
        {"three radii right", {300, 0}, {1, 0}, false, false},
        {"steeply up", {20, 35}, {0.2f, 0.35f}, true, false},
        {"up, but more to the side", {90, 40}, {0.9f, 0.4f}, false, false},
        {"barely up", {0, 25}, {0, 0.25f}, false, false},
        {"far down", {0, -300}, {0, -1}, false, true},
        {"steeply down", {-20, -35}, {-0.2f, -0.35f}, false, true},
    };
    // The controls need a PlayerInput in the scene to know which way gravity points. When it is
    // inverted, the same zone is mirrored and downward strokes jump instead.
    PlayerInput* player = GameObject::Create("Player Input")->AddComponent<PlayerInput>();
    for (const bool inverted : {false, true}) {
        player->IsInverted = inverted;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inverted ? ", gravity inverted" : ""));
            // The drag begins once the finger is 10 px from its press; that is the centre.
            const Vector2 centre = k_Stick + Vector2{0, -12};
            // The first move only starts the drag and fixes the centre, so the 12 pixels it covers
            // don't count as pull. The second move is then exactly the case's pull.
            Play({Down(0, k_Stick), Move(0, centre), Move(0, centre + c.pull)});
            EXPECT_NEAR(touch_->Horizontal(), c.stick.x, 1e-5f);
            EXPECT_NEAR(touch_->Vertical(), c.stick.y, 1e-5f);
            const bool jumps = inverted ? c.jumpsInverted : c.jumps;
            // Held describes the stick's current position and can be read repeatedly. Down is used
            // up by reading it, hence the second read that must be false.
            EXPECT_EQ(touch_->GetJumpHeld(), jumps);
            EXPECT_EQ(touch_->GetJumpDown(), jumps);
            EXPECT_FALSE(touch_->GetJumpDown()) << "one jump per stroke";

            Play({Up(0, centre + c.pull)});
            EXPECT_EQ(touch_->Horizontal(), 0.0f);
            EXPECT_EQ(touch_->Vertical(), 0.0f);
            // A value of -1 means that no finger holds the stick. Until the lift it was the id of
            // the steering finger.
            EXPECT_EQ(touch_->movingPointer, -1);
            EXPECT_EQ(touch_->tapCount, 0);
            Frame();  // the released stick re-arms the jump
        }
    }
}

TEST_F(TouchControlsTest, HoldingTheStrokeUpJumpsAgainOnlyAfterLeavingTheJumpZone) {
    const Vector2 centre = k_Stick + Vector2{0, 12};
    // The stroke of 80 pixels gives 0.8, well inside the jump zone. Reading the jump uses it up,
    // and resting there for thirty frames must not produce another.
    Play({Down(0, k_Stick), Move(0, centre), Move(0, centre + Vector2{0, 80})});
    EXPECT_TRUE(touch_->GetJumpDown());
    RunFrames(30);
    EXPECT_FALSE(touch_->GetJumpDown());
    EXPECT_TRUE(touch_->GetJumpHeld());
    Play({Move(0, centre + Vector2{0, 40})});  // lower, still in the zone
    EXPECT_FALSE(touch_->GetJumpDown());
    // At 0.4 up and 0.9 sideways the stick is out of the zone because of its angle, although the
    // height has not changed. That is enough to re-arm the jump, so the return to 0.8 counts as a
    // new stroke.
    Play({Move(0, centre + Vector2{90, 40})});  // up, but too flat
    EXPECT_FALSE(touch_->GetJumpDown());
    Play({Move(0, centre + Vector2{0, 80})});
    EXPECT_TRUE(touch_->GetJumpDown());
}

TEST_F(TouchControlsTest, AThirdFingerNeitherSteersNorTakesTheStick) {
    const Vector2 centre = k_Stick + Vector2{12, 0};
    Play({Down(0, k_Stick), Move(0, centre), Move(0, centre + Vector2{50, 0})});
    // The third finger makes a full drag and lifts while finger 0 is still steering. Neither its
    // movement nor its lift may change the stick or release it.
    Play({Down(2, k_B), Move(2, k_B + Vector2{-200, 0}), Move(2, k_B + Vector2{-400, 90}), Up(2, k_B)});
    EXPECT_EQ(touch_->movingPointer, 0);
    EXPECT_NEAR(touch_->Horizontal(), 0.5f, 1e-5f);
    EXPECT_EQ(touch_->Vertical(), 0.0f);
    // Finger 0 is moved once more to show that it still steers after the other has gone: -30 of
    // 100 pixels gives -0.3.
    Play({Move(0, centre + Vector2{-30, 0})});
    EXPECT_NEAR(touch_->Horizontal(), -0.3f, 1e-5f);
    SettleAndNoteFireTime();
    EXPECT_FALSE(touch_->isMainFired);
}

TEST_F(TouchControlsTest, TheMouseIsNoFinger) {
    Input& input = engine_->input();
    // An empty button value moves the mouse and leaves the button as it was, which is how a drag
    // is spelled out here.
    auto mouse = [&](Vector2 at, std::optional<bool> button) {
        input.SetMousePosition(at);
        if (button) input.QueueKey(KeyCode::Mouse0, *button);
        Frame();
    };
    mouse(k_A, true);  // a click
    mouse(k_A, false);
    mouse(k_B, true);  // a drag
    mouse(k_B + Vector2{40, 0}, std::nullopt);
    // The mouse is by now 150 pixels from its press, far past the distance at which a finger would
    // have taken the stick.
    mouse(k_B + Vector2{150, 0}, std::nullopt);
    EXPECT_EQ(touch_->movingPointer, -1);
    EXPECT_EQ(touch_->Horizontal(), 0.0f);
    mouse(k_B + Vector2{150, 0}, false);
    SettleAndNoteFireTime();
    EXPECT_FALSE(touch_->isMainFired);
    EXPECT_FALSE(touch_->isSecondaryFired);
    EXPECT_EQ(touch_->tapCount, 0);
}

TEST_F(TouchControlsTest, WithoutAMainCameraATapStillFiresAndTheAimStays) {
    // With its object inactive the camera no longer serves as the main camera, so a screen point
    // can't be turned into a world point. The shot must not depend on that, and the aim keeps its
    // previous value, here zero.
    camera_->gameObject()->SetActive(false);
    Tap(0, k_A);
    SettleAndNoteFireTime();
    EXPECT_TRUE(touch_->GetMainFireStatus());
    EXPECT_EQ(touch_->GetPosition(), Vector3::zero());
}

TEST_F(TouchControlsTest, TheWindowsFirstTapShowsInTheStateDumpAndCanBeCleared) {
    struct NoObjects final : FieldContext {
        GameObject* ResolveObject(std::string_view) const override { return nullptr; }
    };
    nlohmann::json dump;
    ASSERT_TRUE(TypeRegistry::GetField(*touch_, "eventDataFromFirstTap", dump));
    EXPECT_TRUE(dump.is_null());
    // The tap ends with the frame of its lift, so the window is still open and the stored event
    // can be inspected. Before the tap the field reads as null, and writing null empties it again.
    Tap(1, k_A);
    ASSERT_TRUE(TypeRegistry::GetField(*touch_, "eventDataFromFirstTap", dump));
    EXPECT_EQ(dump.at("pointerId"), 1);
    EXPECT_EQ(dump.at("position"), nlohmann::json::array({k_A.x, k_A.y}));
    ASSERT_TRUE(TypeRegistry::SetField(*touch_, "eventDataFromFirstTap", nullptr, NoObjects{}));
    EXPECT_FALSE(touch_->eventDataFromFirstTap.has_value());
}

// Each double tap leaves a tenth of a second of the window unused.
TEST_F(TouchControlsTest, TheDoubleTapWindowLearnsFromTwentyDoubleTapsAndIsKept) {
    // The second press and lift take a frame each, so they are deducted from the pause: four
    // frames of waiting plus two make the second lift come 0.1 s after the first. The closing 0.3
    // s lets the window run out, so the next double tap starts a new one.
    auto doubleTap = [&] {
        Play({Down(0, k_A), Up(0, k_A), Wait(0.1f - 2 * k_Frame), Down(0, k_A), Up(0, k_A), Wait(0.3f)});
    };
    // Nineteen are one short of the number needed, so the window must still have its initial
    // length.
    for (int i = 0; i < 19; ++i) doubleTap();
    EXPECT_EQ(touch_->doubleTapCount, 19);
    EXPECT_EQ(touch_->timeBetweenTaps, 0.2f);
    EXPECT_FALSE(touch_->isDoubleTapTimeoutRecordingDone);

    log_.others.clear();
    doubleTap();
    EXPECT_EQ(touch_->doubleTapCount, 20);
    EXPECT_NEAR(touch_->accumulatedTimeDifference, 2.0f, 1e-4f);
    // Twenty times 0.1 s unused adds up to 2.0 s, an average of 0.1 s. Taking that from 0.2 s
    // leaves the 0.1 s the player actually needs, and the learned window of 0.11 s keeps a small
    // margin above it.
    EXPECT_NEAR(touch_->timeBetweenTaps, 0.11f, 1e-4f);
    EXPECT_TRUE(touch_->isDoubleTapTimeoutRecordingDone);
    // Returns the first matching line, so the log has to be cleared before the event of interest
    // or an older value would be found.
    auto loggedWindow = [&]() -> std::optional<float> {
        const std::string prefix = "timeBetweenTaps: ";
        for (const std::string& line : log_.others)
            if (line.rfind(prefix, 0) == 0) return std::stof(line.substr(prefix.size()));
        return std::nullopt;
    };
    ASSERT_TRUE(loggedWindow());
    EXPECT_FLOAT_EQ(*loggedWindow(), touch_->timeBetweenTaps);
    const float learned = touch_->timeBetweenTaps;

    // A single tap now waits only the learned window.
    auto singleTapWaits = [&] {
        touch_->GetSecondaryFireStatus();  // the double taps' shot, never taken
        // Only the first lift is recorded, so without this the wait would be measured from a
        // double tap played long before.
        firstLift_.reset();
        Tap(0, k_A);
        const std::optional<float> firedAt = SettleAndNoteFireTime();
        touch_->GetMainFireStatus();
        return firedAt ? *firedAt - firstLift_->time : -1.0f;
    };
    const float wait = singleTapWaits();
    EXPECT_GT(wait, learned);
    EXPECT_LE(wait, learned + k_Frame * 1.01f);

    // The next session starts with it, and measures no more.
    engine_.reset();
    // Closing and reopening forces the values to come from the file. The engine had to go first,
    // because its teardown writes them.
    PlayerPrefs::Close();
    PlayerPrefs::Open(PrefsFile());
    log_.others.clear();
    BuildScene();
    EXPECT_EQ(touch_->timeBetweenTaps, learned);
    EXPECT_TRUE(touch_->isDoubleTapTimeoutRecordingDone);
    EXPECT_EQ(touch_->doubleTapCount, 20);
    ASSERT_TRUE(loggedWindow());
    EXPECT_FLOAT_EQ(*loggedWindow(), learned);
    EXPECT_LE(singleTapWaits(), learned + k_Frame * 1.01f);
    // The second lift still comes 0.1 s after the first, which fits inside the learned 0.11 s, so
    // the shorter window continues to recognise this player's double taps. The count stays at 20
    // because recording is finished.
    doubleTap();
    EXPECT_TRUE(touch_->GetSecondaryFireStatus());
    EXPECT_EQ(touch_->doubleTapCount, 20);
    EXPECT_EQ(touch_->timeBetweenTaps, learned);
}

TEST_F(TouchControlsTest, ATouchAreaThatNeverStartedLeavesTheStoredWindowAlone) {
    // The fixture's own area has started and would store its window when destroyed. It is removed
    // before the values are written, so nothing but the hidden area could overwrite them.
    Object::Destroy(touch_->gameObject());
    Frame();
    PlayerPrefs::SetFloat("timeBetweenTaps", 0.11f);
    PlayerPrefs::SetInt("isDoubleTapTimeoutRecordingDone", 1);
    PlayerPrefs::Save();
    // Outside touch mode the level hides its touch canvas before the area's first frame.
    GameObject* hidden = GameObject::Create("Hidden Touch Area", canvas_->transform());
    hidden->AddComponent<RectTransform>();
    hidden->AddComponent<TouchInputV2>();
    // Deactivated before any frame has run, the component never starts and never loads the stored
    // window. If it saved on teardown anyway, its initial values would replace the 0.11 s.
    hidden->SetActive(false);
    Frame();
    engine_.reset();
    // Reading through a reopened file shows what was really stored, not what was left in memory.
    PlayerPrefs::Close();
    PlayerPrefs::Open(PrefsFile());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("timeBetweenTaps", 0), 0.11f);
    EXPECT_EQ(PlayerPrefs::GetInt("isDoubleTapTimeoutRecordingDone", 0), 1);
}

// Adds a draggable crosshair to the touch scene, which the base constructor has already built. Its
// pointers belong to that scene, so a test here can't call BuildScene again and keep them.
class TouchAimTest : public TouchControlsTest {
protected:
    TouchAimTest() {
        worldCrosshair_ = GameObject::Create("Crosshair");
        worldCrosshair_->transform()->SetLocalScale({2, 2, 1});
        worldCrosshair_->SetActive(false);
        // Above the touch area, which therefore hears none of what lands on the crosshair.
        auto* rect = GameObject::Create("Aim", canvas_->transform())->AddComponent<RectTransform>();
        // The offset is measured from the centre of the canvas: 960 + 600 = 1560 and 540 - 300 =
        // 240, which is k_Home.
        rect->anchoredPosition = {600, -300};
        rect->sizeDelta = {80, 80};
        // The image is added before the aim component, which is expected to pick it up as its
        // crosshair without being told.
        image_ = rect->gameObject()->AddComponent<Image>();
        aim_ = rect->gameObject()->AddComponent<TouchAimV2>();
        aim_->gameWorldCrosshair = worldCrosshair_;
        Frame();
    }

    Vector2 ImageCentre() const {
        const Rect r = RectTransform::ScreenRectOf(*image_->gameObject());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    static constexpr Vector2 k_Home{960 + 600, 540 - 300};  // the canvas scale is 1 at 1920 x 1080
    GameObject* worldCrosshair_ = nullptr;
    Image* image_ = nullptr;
    TouchAimV2* aim_ = nullptr;
};

TEST_F(TouchAimTest, DraggingCarriesTheCrosshairIntoTheWorldAndADoubleTapSendsItHome) {
    EXPECT_EQ(aim_->UICrosshair.get(), image_);
    ExpectNear(Vector2(aim_->initialPosition), k_Home);
    ExpectNear(aim_->GetAimPosition(), WorldPointOf(k_Home));
    EXPECT_FALSE(aim_->IsAiming());

    const Vector2 target{400, 700};
    // The move of 15 pixels is what turns the press into a drag. The next one carries the
    // crosshair to the target.
    Play({Down(0, k_Home), Move(0, k_Home + Vector2{15, 0}), Move(0, target)});
    EXPECT_TRUE(aim_->IsAiming());
    EXPECT_TRUE(worldCrosshair_->activeSelf());
    // The image is made transparent and not deactivated, so it can go on receiving the finger. The
    // later double tap lands on it while it is still invisible.
    EXPECT_EQ(image_->color.a, 0.0f);
    // While it is dragged the world crosshair is enlarged by half on every axis: 2 becomes 3 and 1
    // becomes 1.5. The lift restores the original scale.
    EXPECT_EQ(worldCrosshair_->transform()->localScale(), (Vector3{3, 3, 1.5f}));
    ExpectNear(ImageCentre(), target);
    ExpectNear(aim_->GetAimPosition(), WorldPointOf(target));
    EXPECT_EQ(touch_->movingPointer, -1);

    // Waiting 0.3 s lets the tap window close, so this lift is not added to the two taps that
    // follow.
    Play({Up(0, target), Wait(0.3f)});
    EXPECT_EQ(worldCrosshair_->transform()->localScale(), (Vector3{2, 2, 1}));
    EXPECT_TRUE(aim_->IsAiming()) << "the lift after the drag is a lone tap";
    ExpectNear(aim_->GetAimPosition(), WorldPointOf(target));

    // The taps are made at the target, because the crosshair's touch rectangle has moved there
    // with the drag.
    Play({Down(0, target), Up(0, target), Down(0, target), Up(0, target), Wait(0.3f)});
    EXPECT_FALSE(aim_->IsAiming());
    EXPECT_FALSE(worldCrosshair_->activeSelf());
    EXPECT_EQ(image_->color.a, 1.0f);
    ExpectNear(ImageCentre(), k_Home);
    ExpectNear(aim_->GetAimPosition(), WorldPointOf(k_Home));
    // The touch area lies beneath the crosshair and heard none of these taps, so sending the
    // crosshair home must not fire a shot.
    EXPECT_FALSE(touch_->isMainFired || touch_->isSecondaryFired);
}

}  // namespace
}  // namespace folio
