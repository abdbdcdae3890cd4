#pragma once
// Records the live player's controls and plays them back to a replay clone.
//
// Recording (from creation): each frame, after PlayerInput has read the devices, the recorder
// compares the live jump, movement axes and fire releases with the last snapshot and appends a
// time-stamped PlayerInput::Snapshot when they differ: at most one per frame, none for a frame in
// which only the aim moved. Time stamps are seconds of scaled game time since the recorder was
// created, read at the start of the frame, so a pause adds nothing. The oldest snapshots go
// beyond maxRecordCount. No live PlayerInput, or a disabled one, records nothing.
//
// Replaying (StartReplaying until the last snapshot or StopReplaying): each frame the next
// snapshot whose time stamp has come is copied into the recorder's own buttons and axes, which
// it hands out as a PlayerInputBase; at most one snapshot per frame, and the applied states stay
// until the next one. After the last one it logs "Done with replaying", rewinds to the first and
// raises OnReplayFinished. Recording then resumes on the same list.
//
// Replayed bit for bit: a snapshot applied k frames after the replay began was recorded k
// frames after the recording began. The body reads it in the physics steps of the following
// frame, so the replay also waits for a frame whose place among the physics steps is the one
// the recording began at (a frame time of 1/60 s against steps of 1/50 s repeats every six
// frames); with the same input on the same steps the clone walks the recorded path exactly.
// With frame times that never line up it waits at most k_MostAlignFrames frames.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "input/PlayerInput.h"
#include "input/PlayerInputBase.h"

#include <deque>
#include <optional>

namespace folio {

class PlayerInputRecorder final : public Component, public PlayerInputBase {
    FOLIO_TYPE(PlayerInputRecorder)
public:
    using Snapshot = PlayerInput::Snapshot;

    static constexpr int k_MostAlignFrames = 12;

    // Replaying now.
    bool startReplaying = false;
    // Raised once when the last snapshot has been applied; the time machine listens (a binding).
    Event<> OnReplayFinished;
    // Most snapshots recording keeps; the closing snapshot may go one beyond.
    int maxRecordCount = 1000;
    // The recording, oldest first.
    std::deque<Snapshot> eventHistory;
    std::optional<Snapshot> prevSnapshot;
    std::optional<Snapshot> prevReplaySnapshot;
    // Index of the next snapshot to apply.
    int actionIndex = 0;
    // Game time the replay counts from, and the recording; seconds, kept in double so that the
    // same number of frames always gives the same time stamp.
    double replayStartTime = 0;
    double recordStartTime = 0;

    // The replayed controls, never read from a device; idle until the first snapshot applies.
    InputButton currentJump, currentFireMain, currentFireSecondary;
    InputAxis currentHorizontal, currentVertical;
    // Aim target relative to the clone.
    Vector3 currentTargetPosition;

    const InputButton& GetJump() const override { return currentJump; }
    const InputAxis& GetHorizontal() const override { return currentHorizontal; }
    const InputAxis& GetVertical() const override { return currentVertical; }
    const InputButton& GetFireMain() const override { return currentFireMain; }
    const InputButton& GetFireSecondary() const override { return currentFireSecondary; }
    // The replayed target placed at the replay clone (or at the origin without one).
    Vector3 GetTargetPosition() const override;

    // Replays from actionIndex; nothing is reset.
    void StartReplaying();
    // Back to recording; actionIndex keeps its value.
    void StopReplaying();
    // Appends the live controls as the closing snapshot, whether or not they changed and beyond
    // maxRecordCount, so the replay lasts as long as the recording.
    void StopRecording();

    // Waiting for the frame the replay may start at.
    bool AligningReplay() const { return startReplaying && !m_ReplayCounting; }

    void Awake() override;
    void Update() override;

private:
    // Seconds of game time at the start of this frame, also when asked inside a physics step.
    static double FrameTime();
    // Where the frame stands among the physics steps: the seconds carried to the next step.
    static double StepPhase();
    void Record();
    void Replay();
    void Apply(const Snapshot& s);
    Snapshot LiveSnapshot(const PlayerInput& live) const;

    double m_RecordPhase = 0;
    bool m_ReplayCounting = false;
    int m_AlignFrames = 0;
};

}  // namespace folio
