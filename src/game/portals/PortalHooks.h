#pragma once
// What a portal passage sets off in systems that live outside the portals: the gravity inverter
// turns the level and the time machine starts or ends a replay. Those systems install their
// actions here; an action nobody installed does nothing, so levels without them need nothing.
//
// A gravity inverter installed after the portal holder has started has missed the holder's
// registration of the two portals; it can fetch them from PortalHolder::Instance().

#include <functional>

namespace folio {

class GameObject;

class PortalHooks {
public:
    using Action = std::function<void()>;
    using ObjectAction = std::function<void(GameObject&)>;

    // `invertIfNeed` flips gravity if the level has an active inverter; `addObjectToInvert`
    // makes an object turn with the world on each flip.
    static void InstallGravityInverter(Action invertIfNeed, ObjectAction addObjectToInvert);
    // `travelIfNeed` starts the time travel on the player's first passage; `stopIfNeed` ends
    // the replay when the clone reaches a portal.
    static void InstallTimeMachine(Action travelIfNeed, Action stopIfNeed);
    // Forgets every installed action (a level unloads, a test ends).
    static void Clear();

    static void InvertIfNeed();
    static void AddObjectToInvert(GameObject& object);
    static void TravelIfNeed();
    static void StopIfNeed();
};

}  // namespace folio
