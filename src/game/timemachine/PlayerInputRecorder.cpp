/*
 * Keeps a list of control snapshots, written when the live controls change, and later gives the
 * same list out as the controls of a clone. Update records or replays according to startReplaying.
 * Both sides measure game time from their own start, so a snapshot falls due after the same wait
 * at which it was recorded. Replay first waits for a frame that stands among the physics steps as
 * the recording's first one did, then goes through the list with actionIndex, and hands control
 * back to recording at the end.
 */
#include "timemachine/PlayerInputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "player/PlayerCharacter.h"
#include "portals/PortalText.h"
#include "timemachine/ReplayingPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace folio {

FOLIO_REGISTER(PlayerInputRecorder) {
    type.Field("startReplaying", &PlayerInputRecorder::startReplaying);
    type.Field("OnReplayFinished", &PlayerInputRecorder::OnReplayFinished);
    type.Field("maxRecordCount", &PlayerInputRecorder::maxRecordCount);
    type.Field("actionIndex", &PlayerInputRecorder::actionIndex);
    type.Property<int>(
        "recordCount", [](const PlayerInputRecorder& r) { return static_cast<int>(r.eventHistory.size()); },
        [](PlayerInputRecorder&, int) { throw FieldError{"recordCount is read-only"}; });
    type.Operation("StartReplaying", &PlayerInputRecorder::StartReplaying);
    type.Operation("StopReplaying", &PlayerInputRecorder::StopReplaying);
    type.Operation("StopRecording", &PlayerInputRecorder::StopRecording);
}

namespace {
// Two frames stand at the same place among the physics steps when the time carried over to the
// next step agrees this closely; frame times differ from each other by far more.
constexpr double k_PhaseTolerance = 1e-5;
}  // namespace

// Without an engine the time and the step phase both read 0.
double PlayerInputRecorder::FrameTime() { return Engine::Exists() ? Engine::Instance().clock().time : 0.0; }

double PlayerInputRecorder::StepPhase() { return Engine::Exists() ? Engine::Instance().clock().accumulator : 0.0; }

void PlayerInputRecorder::Awake() {
    eventHistory.clear();
    recordStartTime = FrameTime();
    replayStartTime = recordStartTime;
    // Taken together with recordStartTime, so it describes the frame that time stamp 0 belongs to.
    m_RecordPhase = StepPhase();
    currentTargetPosition = Vector3::zero();
}

Vector3 PlayerInputRecorder::GetTargetPosition() const {
    const ReplayingPlayer* clone = ReplayingPlayer::Instance();
    // LiveSnapshot stores the aim as an offset from the player, and the clone's position is added
    // back here. Recorded at (2, 1) with the aim at (5, 1), the offset is (3, 0); a clone at (10,
    // 0) then aims at (13, 0).
    return currentTargetPosition + (clone ? clone->transform()->position() : Vector3::zero());
}

void PlayerInputRecorder::StartReplaying() { startReplaying = true; }

void PlayerInputRecorder::StopReplaying() {
    startReplaying = false;
    // Makes the next replay wait for a matching frame again.
    m_ReplayCounting = false;
}

PlayerInputRecorder::Snapshot PlayerInputRecorder::LiveSnapshot(const PlayerInput& live) const {
    // The point the body aims at, which with a controller's stick is a point ahead of her
    // muzzle rather than the stick's direction itself.
    const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    const Vector3 at = player ? player->transform()->position() : Vector3::zero();
    const Vector3 target = player ? Vector3(player->AimTarget()) : live.targetAxis.targetPoint();
    // Subtracted in double and narrowed afterwards: the small difference keeps precision that two
    // large float times would lose.
    const float stamp = static_cast<float>(FrameTime() - recordStartTime);
    return Snapshot(stamp, live.Jump, live.Horizontal, live.Vertical, live.FireMain, live.FireSecondary, target - at);
}

void PlayerInputRecorder::StopRecording() {
    const PlayerInput* live = PlayerInput::Instance();
    if (!live) {
        // Without live controls the last snapshot stands for the end of the run.
        if (!eventHistory.empty()) {
            // Only the time stamp changes, so the replay holds the last controls until the moment
            // the recording ended.
            Snapshot closing = eventHistory.back();
            closing.timeStamp = static_cast<float>(FrameTime() - recordStartTime);
            prevSnapshot = closing;
            eventHistory.push_back(closing);
        }
        return;
    }
    prevSnapshot = LiveSnapshot(*live);
    eventHistory.push_back(*prevSnapshot);
}

void PlayerInputRecorder::Update() {
    if (startReplaying) Replay();
    else Record();
}

void PlayerInputRecorder::Record() {
    const PlayerInput* live = PlayerInput::Instance();
    if (!live || !live->isActiveAndEnabled()) return;
    replayStartTime = FrameTime();
    // With no earlier snapshot the comparison is skipped, so the first frame with live controls is
    // written even if nothing is pressed.
    if (prevSnapshot &&
        prevSnapshot->Compare(live->Jump, live->Horizontal, live->Vertical, live->FireMain, live->FireSecondary))
        return;
    const Snapshot snapshot = LiveSnapshot(*live);
    Debug::Log("Input snapshot changed. Index: " + std::to_string(eventHistory.size()) +
               " .Change:" + " .Timestamp: " + PortalText::Number(snapshot.timeStamp));
    prevSnapshot = snapshot;
    eventHistory.push_back(snapshot);
    // A negative limit counts as 0. Cast directly, -1 would become a huge size and nothing would
    // be dropped.
    const size_t most = static_cast<size_t>(std::max(maxRecordCount, 0));
    while (eventHistory.size() > most) eventHistory.pop_front();
}

void PlayerInputRecorder::Replay() {
    if (!m_ReplayCounting) {
        const bool inStep = std::fabs(StepPhase() - m_RecordPhase) <= k_PhaseTolerance;
        // A frame in step starts the replay at once. Otherwise, counting from 0, eleven frames out
        // of step return here and the twelfth starts it regardless.
        if (!inStep && ++m_AlignFrames < k_MostAlignFrames) return;
        m_ReplayCounting = true;
        m_AlignFrames = 0;
        // Counting begins in this very frame, so a snapshot stamped 0 is applied in the same call.
        replayStartTime = FrameTime();
    }
    // An empty list ends the replay without raising OnReplayFinished.
    if (eventHistory.empty()) {
        StopReplaying();
        return;
    }
    // The index is a public field and the list can shrink from the front, so a value out of range
    // starts again at the first snapshot.
    if (actionIndex < 0 || actionIndex >= static_cast<int>(eventHistory.size())) actionIndex = 0;
    const float elapsed = static_cast<float>(FrameTime() - replayStartTime);
    const Snapshot& s = eventHistory[static_cast<size_t>(actionIndex)];
    // Snapshots that are due together are spread over frames: with stamps 0.10 and 0.11 at 0.12
    // seconds, the first applies now and the second in the next frame.
    if (s.timeStamp > elapsed) return;
    Debug::Log("Replaying character. Index: " + std::to_string(actionIndex) +
               ". Change:" + " .Timestamp:" + PortalText::Number(s.timeStamp));
    Apply(s);
    if (++actionIndex < static_cast<int>(eventHistory.size())) return;
    Debug::Log("Done with replaying");
    // The replay is stopped and rewound before the event is raised, so a listener that starts a
    // new replay does not have it cancelled by these lines.
    StopReplaying();
    actionIndex = 0;
    OnReplayFinished.Invoke();
}

void PlayerInputRecorder::Apply(const Snapshot& s) {
    prevReplaySnapshot = s;
    currentJump.Down = s.JumpDown;
    currentJump.Up = s.JumpUp;
    currentJump.Held = s.JumpHeld;
    currentHorizontal.Value = s.HorizontalValue;
    currentHorizontal.ReceivingInput = s.HorizontalReceiving;
    currentHorizontal.horizontalMultiplier = s.HorizontalMultiplier;
    currentVertical.Value = s.VerticalValue;
    currentVertical.ReceivingInput = s.VerticalReceiving;
    // Of the fire buttons only the release is replayed; their other states are not touched here.
    currentFireMain.Up = s.FireMainUp;
    currentFireSecondary.Up = s.FireSecondaryUp;
    // Still an offset; GetTargetPosition adds the clone's position at each call, so the aim moves
    // along with the clone between snapshots.
    currentTargetPosition = s.targetPosition;
}

}  // namespace folio
