/*
 * Turns a surface hit into a portal placement and gives access to the pair by role. SpawnPortal
 * measures the normal's angle, snaps it, rebuilds a direction from it and passes that to
 * Portal::MoveToPosition; activation, sound and count follow only on acceptance. Awake publishes
 * the instance and sets up both portals, so it has to run before the first placement.
 */
#include "portals/PortalHolder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "portals/Portal.h"
#include "portals/PortalHooks.h"
#include "portals/PortalText.h"
#include "portals/Vector2Extension.h"

#include <cmath>

namespace folio {

Ref<PortalHolder> PortalHolder::s_Instance;

FOLIO_REGISTER(PortalHolder) {
    type.Field("mainPortal", &PortalHolder::mainPortal);
    type.Field("secondaryPortal", &PortalHolder::secondaryPortal);
    type.Field("portalCount", &PortalHolder::portalCount);
    type.Operation("DisablePortals", &PortalHolder::DisablePortals);
}

namespace {

// Lets the accessors return null for a missing portal instead of dereferencing it.
GameObject* ObjectOf(const Ref<Portal>& portal) { return portal ? portal->gameObject() : nullptr; }

}  // namespace

void PortalHolder::Awake() {
    s_Instance = this;
    if (Portal* main = mainPortal.get()) {
        main->Setup();
        main->isMain = true;
    }
    if (Portal* secondary = secondaryPortal.get()) {
        secondary->Setup();
        secondary->isMain = false;
    }
}

// Both objects are handed over even while inactive, so a portal not yet placed is registered too.
void PortalHolder::Start() {
    if (GameObject* main = GetMainPortal()) PortalHooks::AddObjectToInvert(*main);
    if (GameObject* secondary = GetSecondaryPortal()) PortalHooks::AddObjectToInvert(*secondary);
}

float PortalHolder::NormalAngle(Vector2 normal) {
    const float angle = Vector2::SignedAngle(Vector2::right(), normal);
    // SignedAngle is negative for normals pointing below the horizontal; (0, -1) gives -90 and
    // becomes 270, which keeps SnapAngle's input from going negative.
    return angle < 0 ? angle + 360.0f : angle;
}

float PortalHolder::SnapAngle(float angle) {
    // 22, not 22.5: a surface exactly between two directions snaps upwards.
    const float r = std::fmod(angle, 45.0f);
    // 100 leaves 10 and goes down to 90; 113 leaves 23 and goes up to 135; 350 leaves 35 and
    // becomes 360, which as a rotation equals 0.
    return r < 22.0f ? angle - r : angle - r + 45.0f;
}

bool PortalHolder::SpawnPortal(Vector2 point, Vector2 normal, bool isMainPortal, bool counted) {
    const float angle = NormalAngle(normal);
    const float snapped = SnapAngle(angle);
    const Vector2 direction = Vector2Extension::Rotated(Vector2::right(), snapped);
    Debug::LogDebug("Portal angle correction. Old: " + PortalText::Number(angle) +
                    ". New angle: " + PortalText::Number(snapped));
    Portal* portal = (isMainPortal ? mainPortal : secondaryPortal).get();
    if (!portal) {
        Debug::LogError(std::string("PortalHolder has no ") + (isMainPortal ? "main" : "secondary") + " portal");
        return false;
    }
    // This comes before every visible change, so a refusal touches neither activity, sound nor
    // count. It may run on a portal that is still inactive, which is why Awake calls Setup for
    // both.
    if (!portal->MoveToPosition(point, direction)) return false;
    portal->gameObject()->SetActive(true);
    if (auto* sound = portal->GetComponent<AudioSource>()) sound->Play();
    if (counted) ++portalCount;
    return true;
}

bool PortalHolder::IsPortalActive(bool isMainPortal) const {
    const Portal* portal = (isMainPortal ? mainPortal : secondaryPortal).get();
    return portal && portal->isActiveAndEnabled();
}

GameObject* PortalHolder::GetOtherEndpoint(bool endpoint) const {
    return endpoint ? GetSecondaryPortal() : GetMainPortal();
}

GameObject* PortalHolder::GetMainPortal() const { return ObjectOf(mainPortal); }

GameObject* PortalHolder::GetSecondaryPortal() const { return ObjectOf(secondaryPortal); }

// The portals keep their places and portalCount is not reset; the next successful SpawnPortal
// activates its portal again.
void PortalHolder::DisablePortals() {
    if (GameObject* main = GetMainPortal()) main->SetActive(false);
    if (GameObject* secondary = GetSecondaryPortal()) secondary->SetActive(false);
}

}  // namespace folio
