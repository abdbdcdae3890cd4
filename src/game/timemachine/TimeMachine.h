#pragma once
// A page's time machine. From the start of the page the recorder on the same object records the
// live player's controls. The first time she passes a portal the machine travels: she stays
// where the portal put her, the tracked objects jump back to where they stood at the start, and
// a clone of her (the ReplayingPlayer of replayJunoTemplate, built inactive at her start pose)
// wakes there and replays the whole recorded run while the user plays on. The clone vanishes,
// with vanishVFXTemplate's effect 2 units above it (and 1 towards the viewer), when it touches
// her, when it touches a portal, or when the recording has run out (the recorder's
// OnReplayFinished, bound to OnReplayFinished). One travel per page load.
//
// Scene data: the recorder sits on the same object, its OnReplayFinished bound to
// TimeMachine.OnReplayFinished; the clone template is stored inactive on the layer "Player"
// with its Animator disabled (the travel enables it). An AudioSource on the object plays as the
// machine travels, and OnTravelled tells whatever shows the travel (the HUD's rewind mark).
//
// A tracked object destroyed before the travel is skipped. A stop after the clone has gone (a
// second stop in the same step, the clone touching her and a portal at once) does nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class PlayerInputRecorder;

// A tracked object and where it stood before the first frame.
struct ObjectHistory {
    Vector3 startPosition;
    Ref<GameObject> trackedObject;
    ObjectHistory(GameObject* obj, Vector3 position) : startPosition(position), trackedObject(obj) {}
};

class TimeMachine final : public Component {
    FOLIO_TYPE(TimeMachine)
public:
    // The page's time machine, or null.
    static TimeMachine* Instance() { return s_Instance.get(); }

    // -- set in the scene --
    std::vector<Ref<GameObject>> objectsToTrack;
    TemplateHandle replayJunoTemplate;
    TemplateHandle vanishVFXTemplate;
    // Raised as the machine travels, after the clone has woken.
    Event<> OnTravelled;

    // -- state --
    std::vector<ObjectHistory> history;
    Vector3 playerStartPosition;
    Quaternion playerStartRotation;
    Ref<GameObject> replayJuno;
    Ref<PlayerInputRecorder> recoder;
    bool alreadyTravelled = false;

    // Travels if there is a time machine that has not travelled (the live player's passage).
    static void TravelIfNeed();
    // Stops if there is a time machine that has travelled (the clone reached a portal).
    static void StopIfNeed();

    // The clone is out, replaying.
    bool Travelling() const;

    void Travel();
    void Stop();
    void OnReplayFinished();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Ref<TimeMachine> s_Instance;
};

}  // namespace folio
