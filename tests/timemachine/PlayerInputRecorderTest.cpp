// The recorder against the live controls, through real frames with keys and the mouse injected
// into the engine's input: what is appended and when, trimming, the closing snapshot, pauses,
// and the replay's pace (one snapshot per frame) and end.

#include "timemachine/PlayerInputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "input/PlayerInput.h"

#include "input/InputTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace folio {
namespace {

// Drives a complete engine frame by frame and checks which snapshots a recorder takes from the
// live controls and how it plays them back. Queued keys take effect in the next frame, where the
// live input is read and the recorder appends to its history if a compared control differs. Replay
// tests disable the live input, close the recording, start the replay and run more frames, in that
// order. Results are read straight from the recorder's history, index, flags and current control
// states.
constexpr float k_Frame = 1.0f / 60.0f;

// Members are public because the step table's lambdas reach them through a RecorderTest reference,
// which protected access from a derived test class would not allow.
class RecorderTest : public ::testing::Test {
public:
    RecorderTest() {
        Log::SetConsoleEnabled(false);
        engine_.input().SetMouseWorld(Vector2{});
        live_ = Instantiate(Template::Load("PlayerInput"))->GetComponent<PlayerInput>();
        recorder_ = GameObject::Create("TimeMachine")->AddComponent<PlayerInputRecorder>();
        // Counts the finish events, so a test can tell one finish from several.
        recorder_->OnReplayFinished.AddListener([this] { ++finished_; });
    }

    // The console switch is shared by the whole process, so it is turned back on for the tests
    // that follow.
    ~RecorderTest() override { Log::SetConsoleEnabled(true); }

    void Key(KeyCode key, bool down) { engine_.input().QueueKey(key, down); }
    void Frames(int n, float dt = k_Frame) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(dt);
    }
    size_t Count() const { return recorder_->eventHistory.size(); }
    // Frames until the replay has applied `n` more snapshots (or `most` frames have passed).
    int FramesUntilApplied(int n, float dt, int most = 200) {
        // The target is relative to the present index. When the last snapshot applies, the index
        // falls back to 0 and never reaches it, so the loop also stops once the replay is off. The
        // result counts from 1, or is -1 after `most` frames.
        const int target = recorder_->actionIndex + n;
        for (int frame = 1; frame <= most; ++frame) {
            engine_.RunFrame(dt);
            if (recorder_->actionIndex >= target || !recorder_->startReplaying) return frame;
        }
        return -1;
    }

    Engine engine_;
    PlayerInput* live_ = nullptr;
    PlayerInputRecorder* recorder_ = nullptr;
    int finished_ = 0;
};

TEST_F(RecorderTest, AppendsOnlyInFramesWhoseRecordedControlsChange) {
    struct Step {
        const char* what;
        // A plain function pointer takes only lambdas without captures, hence the fixture passed
        // as an argument.
        void (*act)(RecorderTest&);
        size_t appended;  // snapshots this frame adds
    };
    // The rows build on each other, since keys stay down until a later row releases them. A press
    // or a release differs from the frame after it as well, so each appends twice: once when it
    // happens and once when its one-frame state ends.
    const Step steps[] = {
        {"the first frame", [](RecorderTest&) {}, 1},
        {"nothing pressed", [](RecorderTest&) {}, 0},
        {"only the aim moved",
         [](RecorderTest& t) {
             t.engine_.input().SetMouseWorld(Vector2{7, 3});
         },
         0},
        {"jump goes down", [](RecorderTest& t) { t.Key(KeyCode::Space, true); }, 1},
        {"jump held, no longer down", [](RecorderTest&) {}, 1},
        {"jump still held", [](RecorderTest&) {}, 0},
        {"jump released", [](RecorderTest& t) { t.Key(KeyCode::Space, false); }, 1},
        {"jump idle again", [](RecorderTest&) {}, 1},
        {"run right", [](RecorderTest& t) { t.Key(KeyCode::D, true); }, 1},
        {"run right and aim",
         [](RecorderTest& t) {
             t.engine_.input().SetMouseWorld(Vector2{-2, 1});
         },
         0},
        {"crouch", [](RecorderTest& t) { t.Key(KeyCode::S, true); }, 1},
    };
    for (const Step& step : steps) {
        const size_t before = Count();
        step.act(*this);
        Frames(1);
        EXPECT_EQ(Count() - before, step.appended) << step.what;
    }
    // Index 0 is the first frame and the next two frames add nothing, so the jump in frame 4 is
    // index 1, stamped 4/60 s. It carries the aim set a frame earlier, which appended nothing by
    // itself.
    const PlayerInput::Snapshot& jumpDown = recorder_->eventHistory[1];
    EXPECT_TRUE(jumpDown.JumpDown);
    EXPECT_TRUE(jumpDown.JumpHeld);
    EXPECT_EQ(jumpDown.targetPosition, (Vector3{7, 3, 0}));  // no player: relative to the origin
    EXPECT_FLOAT_EQ(jumpDown.timeStamp, 4 * k_Frame);
    EXPECT_EQ(recorder_->eventHistory.back().VerticalValue, -1.0f);
}

// The joystick's strength is compared exactly: a slow push appends in every frame it changes
// within the band that scales the speed (0.05 to 0.4), and none beyond it, where it reads 1.
TEST_F(RecorderTest, OnTheTouchScreenEachChangeOfTheJoysticksStrengthAppends) {
    inputtest::FakeTouch touch;
    // Set before the first frame, so the opening snapshot already comes from the touch controls.
    live_->inputType = InputType::Touch;
    Frames(1);
    struct Step {
        float joystick;
        size_t appended;
    };
    const Step steps[] = {{0.15f, 1}, {0.2f, 1}, {0.25f, 1}, {0.25f, 0}, {0.45f, 1}, {0.6f, 0}, {0.9f, 0}};
    for (const Step& step : steps) {
        touch.horizontal = step.joystick;
        const size_t before = Count();
        Frames(1);
        EXPECT_EQ(Count() - before, step.appended) << "joystick x " << step.joystick;
    }
    // The opening frame is index 0 and the 0.15 push index 1, so index 2 holds the 0.2 push.
    EXPECT_FLOAT_EQ(recorder_->eventHistory[2].HorizontalMultiplier, 0.4f);
    EXPECT_EQ(recorder_->eventHistory.back().HorizontalMultiplier, 1.0f);
}

TEST_F(RecorderTest, KeepsTheNewestThousandAndLogsTheCountBeforeTrimming) {
    testsupport::LogCapture log;
    Frames(1);
    for (int i = 1; i <= 999; ++i) {
        // Odd rounds press and even rounds release, so every frame changes something: 1 + 999
        // snapshots fill the history exactly. Round 999 leaves the key down, which makes the
        // release below one more change.
        Key(KeyCode::D, i % 2 == 1);
        Frames(1);
    }
    ASSERT_EQ(Count(), 1000u);
    // The logged index counts from zero: the 1000th snapshot logs 999, and the next logs 1000
    // although the history stays at 1000 entries.
    EXPECT_TRUE(log.Mentions("Input snapshot changed. Index: 999 .Change: .Timestamp: "));
    EXPECT_FALSE(log.Mentions("Index: 1000 "));
    const float secondStamp = recorder_->eventHistory[1].timeStamp;

    Key(KeyCode::D, false);
    Frames(1);
    EXPECT_EQ(Count(), 1000u);
    EXPECT_TRUE(log.Mentions("Input snapshot changed. Index: 1000 .Change: .Timestamp: "));
    // Exactly one entry was dropped, from the front, so the former second is now the oldest.
    EXPECT_EQ(recorder_->eventHistory.front().timeStamp, secondStamp);
}

TEST_F(RecorderTest, TheClosingSnapshotIsAppendedEvenWhenNothingChanged) {
    Frames(3);
    ASSERT_EQ(Count(), 1u);
    // Appends at once without a frame being run, stamped with the time of the third frame, and
    // becomes the previous snapshot too.
    recorder_->StopRecording();
    ASSERT_EQ(Count(), 2u);
    EXPECT_FLOAT_EQ(recorder_->eventHistory.back().timeStamp, 3 * k_Frame);
    EXPECT_EQ(recorder_->prevSnapshot->timeStamp, recorder_->eventHistory.back().timeStamp);
}

TEST_F(RecorderTest, TimeStampsStandStillWhilePaused) {
    Frames(2);
    Time::SetTimeScale(0);
    Frames(30);
    Key(KeyCode::D, true);
    Frames(1);
    // Restored before the assertion, whose early return on failure would skip it. The key pressed
    // during the pause is still recorded, stamped with the 2/60 s reached before it.
    Time::SetTimeScale(1);
    ASSERT_EQ(Count(), 2u);
    EXPECT_FLOAT_EQ(recorder_->eventHistory.back().timeStamp, 2 * k_Frame);
}

TEST_F(RecorderTest, NoLiveInputRecordsNothingAndKeepsTheReplayClock) {
    Frames(2);
    live_->SetEnabled(false);
    const double replayStart = recorder_->replayStartTime;
    // This press would append a snapshot if the live input were still enabled.
    Key(KeyCode::D, true);
    Frames(3);
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(recorder_->replayStartTime, replayStart);
}

TEST_F(RecorderTest, ReplaysOneSnapshotPerFrameAndFinishesOnce) {
    testsupport::LogCapture log;
    // Four changes in four frames, replayed at three times the frame time: several are due in
    // each replayed frame, and still one applies per frame.
    Frames(1);
    Key(KeyCode::D, true);
    Frames(1);
    Key(KeyCode::Space, true);
    Frames(1);
    Frames(1);
    live_->SetEnabled(false);
    recorder_->StopRecording();
    // Idle, run, jump down, jump held and the closing snapshot. The last two share the stamp 4/60
    // s, as no frame runs between them.
    ASSERT_EQ(Count(), 5u);

    recorder_->StartReplaying();
    const int first = FramesUntilApplied(1, 3 * k_Frame);
    ASSERT_GT(first, 0);
    // Still 0 because only the idle opening snapshot has applied; the run comes with the second.
    EXPECT_EQ(recorder_->currentHorizontal.Value, 0.0f);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(FramesUntilApplied(1, 3 * k_Frame));
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 1}));
    // The fifth snapshot ends the replay in the very frame it applies, which also rewinds the
    // index.
    EXPECT_FALSE(recorder_->startReplaying);
    EXPECT_EQ(recorder_->actionIndex, 0);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(std::count(log.others.begin(), log.others.end(), "Done with replaying"), 1);
    EXPECT_TRUE(log.Mentions("Replaying character. Index: 2. Change: .Timestamp:"));
    // The applied states stay until another snapshot: the last one held jump and run.
    Frames(3);
    EXPECT_TRUE(recorder_->currentJump.Held);
    EXPECT_EQ(recorder_->currentHorizontal.Value, 1.0f);
    EXPECT_EQ(finished_, 1);
}

TEST_F(RecorderTest, ReplayedControlsAreIdleUntilTheFirstSnapshotApplies) {
    Key(KeyCode::D, true);
    Frames(1);
    live_->SetEnabled(false);
    recorder_->StopRecording();
    // Held by reference, so the same variable shows the replayed values further down. The
    // recording already holds a run to the right, yet nothing of it shows before a snapshot
    // applies.
    const InputAxis& h = recorder_->GetHorizontal();
    EXPECT_EQ(h.Value, 0.0f);
    EXPECT_EQ(h.horizontalMultiplier, 0.0f);
    EXPECT_FALSE(h.ReceivingInput);
    recorder_->StartReplaying();
    ASSERT_GT(FramesUntilApplied(1, k_Frame), 0);
    EXPECT_EQ(h.Value, 1.0f);
    EXPECT_EQ(h.horizontalMultiplier, 1.0f);
    EXPECT_TRUE(h.ReceivingInput);
}

}  // namespace
}  // namespace folio
