/*
 * Notes the state of the page at its start and brings part of it back when the player travels.
 * Start stores the positions of the tracked objects and the player's pose, and builds a sleeping
 * clone. Travel moves the objects back, wakes the clone and switches the recorder from recording
 * to replaying; Stop ends the replay and removes the clone. Portal code reaches both through the
 * static functions handed to PortalHooks, and alreadyTravelled decides which of the two acts.
 */
#include "timemachine/TimeMachine.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "player/PlayerCharacter.h"
#include "portals/PortalHooks.h"
#include "timemachine/PlayerInputRecorder.h"
#include "timemachine/ReplayingPlayer.h"

namespace folio {

Ref<TimeMachine> TimeMachine::s_Instance;

FOLIO_REGISTER(TimeMachine) {
    type.Field("objectsToTrack", &TimeMachine::objectsToTrack);
    type.Field("replayJunoTemplate", &TimeMachine::replayJunoTemplate);
    type.Field("vanishVFXTemplate", &TimeMachine::vanishVFXTemplate);
    type.Field("OnTravelled", &TimeMachine::OnTravelled);
    type.Field("alreadyTravelled", &TimeMachine::alreadyTravelled);
    type.Field("playerStartPosition", &TimeMachine::playerStartPosition);
    type.Property<bool>(
        "travelling", [](const TimeMachine& m) { return m.Travelling(); },
        [](TimeMachine&, bool) { throw FieldError{"travelling is read-only"}; });
    type.Operation("Travel", &TimeMachine::Travel);
    type.Operation("Stop", &TimeMachine::Stop);
    type.Operation("OnReplayFinished", &TimeMachine::OnReplayFinished);
}

namespace {
// Where the vanish effect shows, from the clone's position: about its head, before it.
const Vector3 k_VanishOffset{0, 2, 1};
}  // namespace

void TimeMachine::TravelIfNeed() {
    if (TimeMachine* machine = Instance(); machine && !machine->alreadyTravelled) machine->Travel();
}

void TimeMachine::StopIfNeed() {
    if (TimeMachine* machine = Instance(); machine && machine->alreadyTravelled) machine->Stop();
}

void TimeMachine::Awake() {
    s_Instance = this;
    PortalHooks::InstallTimeMachine(&TimeMachine::TravelIfNeed, &TimeMachine::StopIfNeed);
}

void TimeMachine::Start() {
    // Registered again here, so that the machine started last is the instance even if another one
    // woke after it.
    s_Instance = this;
    PortalHooks::InstallTimeMachine(&TimeMachine::TravelIfNeed, &TimeMachine::StopIfNeed);
    // Empty references are skipped, so history can be shorter than objectsToTrack and their
    // indexes need not match.
    history.clear();
    for (const Ref<GameObject>& tracked : objectsToTrack)
        if (GameObject* obj = tracked.get()) history.emplace_back(obj, obj->transform()->position());
    // Without a live player the start pose keeps what the fields already hold, and the clone is
    // built there.
    if (const PlayerCharacter* player = PlayerCharacter::PlayerInstance()) {
        playerStartPosition = player->transform()->position();
        playerStartRotation = player->transform()->rotation();
    }
    recoder = GetComponent<PlayerInputRecorder>();
    // Start goes on without a recorder: the clone is still built, with a null input, but Travel
    // then returns before waking it.
    if (!recoder) Debug::LogError("TimeMachine " + name() + ": no PlayerInputRecorder on its object");
    if (!replayJunoTemplate) {
        Debug::LogError("TimeMachine " + name() + ": no replayJunoTemplate");
        return;
    }
    GameObject* clone = Instantiate(replayJunoTemplate, playerStartPosition, playerStartRotation);
    if (!clone) return;
    clone->SetName("ReplayJuno");
    // A template stored active has woken its clone already; it sleeps until the travel all the
    // same, so that it does not stand about at her start.
    if (clone->activeSelf()) clone->SetActive(false);
    replayJuno = clone;
    if (auto* body = clone->GetComponent<ReplayingPlayer>()) body->input = recoder.get();
    else Debug::LogError("TimeMachine " + name() + ": replayJunoTemplate has no ReplayingPlayer");
}

void TimeMachine::OnDestroy() {
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void TimeMachine::Travel() {
    // Set before anything can fail, so an attempt that finds no clone or recorder still counts and
    // TravelIfNeed does not try again.
    alreadyTravelled = true;
    // Only positions are put back; rotation and active state stay as they are. This happens even
    // when the travel ends early below.
    for (const ObjectHistory& entry : history)
        if (GameObject* obj = entry.trackedObject.get(); obj && !obj->IsDestroyRequested())
            obj->transform()->SetPosition(entry.startPosition);
    PlayerInputRecorder* recorder = recoder.get();
    if (recorder) recorder->StopRecording();
    GameObject* clone = replayJuno.get();
    if (!clone || !recorder) {
        Debug::LogWarning("TimeMachine " + name() + ": no clone or recorder to travel with");
        return;
    }
    // A clone built from an inactive template wakes here for the first time, so ReplayingPlayer
    // copies the live tuning as it stands now, not as it was at the start of the page.
    clone->SetActive(true);
    if (auto* animator = clone->GetComponent<Animator>()) animator->SetEnabled(true);
    recorder->StartReplaying();
    // Read from the field again, so a start position changed since Start is respected. The
    // rotation remains the one the clone was built with.
    clone->transform()->SetPosition(playerStartPosition);
    if (auto* sound = GetComponent<AudioSource>()) sound->Play();
    OnTravelled.Invoke();
}

void TimeMachine::Stop() {
    GameObject* clone = replayJuno.get();
    // The recorder is told to stop before the clone is checked, so the replay ends even if the
    // clone has already gone.
    if (PlayerInputRecorder* recorder = recoder.get()) recorder->StopReplaying();
    // A clone whose destruction has been requested can still be reached here; without this test a
    // second stop in the same step would show the effect twice.
    if (!clone || clone->IsDestroyRequested() || !clone->activeSelf()) return;
    // The pose is read before the clone is given up, as the effect is placed from it: a clone at
    // (5, 1, 0) vanishes with the effect at (5, 3, 1).
    const Vector3 position = clone->transform()->position();
    const Quaternion rotation = clone->transform()->rotation();
    Object::Destroy(clone);
    if (vanishVFXTemplate) Instantiate(vanishVFXTemplate, position + k_VanishOffset, rotation);
}

void TimeMachine::OnReplayFinished() { Stop(); }

// Both halves are needed: the clone exists but sleeps before the travel, and alreadyTravelled
// stays true after the clone has gone.
bool TimeMachine::Travelling() const {
    const GameObject* clone = replayJuno.get();
    return alreadyTravelled && clone && clone->activeSelf() && !clone->IsDestroyRequested();
}

}  // namespace folio
