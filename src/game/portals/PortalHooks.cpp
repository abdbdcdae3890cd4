/*
 * Keeps one program-wide set of callbacks and forwards each passage event to the matching one.
 * Each install call replaces its own pair and leaves the other pair as it was.
 */
#include "portals/PortalHooks.h"

namespace folio {
namespace {

struct Installed {
    PortalHooks::Action invertIfNeed;
    PortalHooks::ObjectAction addObjectToInvert;
    PortalHooks::Action travelIfNeed;
    PortalHooks::Action stopIfNeed;
};

Installed& Hooks() {
    static Installed hooks;
    return hooks;
}

// The reference is to the stored callable itself, so an action must not reinstall or clear itself
// while it runs.
void Run(const PortalHooks::Action& action) {
    if (action) action();
}

}  // namespace

void PortalHooks::InstallGravityInverter(Action invertIfNeed, ObjectAction addObjectToInvert) {
    Hooks().invertIfNeed = std::move(invertIfNeed);
    Hooks().addObjectToInvert = std::move(addObjectToInvert);
}

void PortalHooks::InstallTimeMachine(Action travelIfNeed, Action stopIfNeed) {
    Hooks().travelIfNeed = std::move(travelIfNeed);
    Hooks().stopIfNeed = std::move(stopIfNeed);
}

// Also destroys whatever the callables had captured.
void PortalHooks::Clear() { Hooks() = Installed{}; }

void PortalHooks::InvertIfNeed() { Run(Hooks().invertIfNeed); }

void PortalHooks::AddObjectToInvert(GameObject& object) {
    if (Hooks().addObjectToInvert) Hooks().addObjectToInvert(object);
}

void PortalHooks::TravelIfNeed() { Run(Hooks().travelIfNeed); }

void PortalHooks::StopIfNeed() { Run(Hooks().stopIfNeed); }

}  // namespace folio
