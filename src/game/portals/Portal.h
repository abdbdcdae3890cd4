#pragma once
// One of the two portals of a level. It sits on a wall with its up axis along the wall's outward
// normal and its right axis along the wall, turned only about the view axis. Its capsule trigger
// (on the "Portal" layer) is what objects touch to pass; the capsule's size also sets how much
// wall the placement probes ask for. A child carries the PortalExitChecker of the area in front.
//
// Placement (MoveToPosition) asks for solid "Platform" wall 0.5 behind probe points spaced 0.2
// along the wall, about one portal width to each side, with no "NoPortal" collider 0.2 into the
// wall; it slides off a wall edge that cuts the probes short on one side and never overlaps the
// other portal. A refused placement leaves the portal exactly where it was.
//
// Transit (a collider entering the trigger, objects tagged "Portable" only) moves the object out
// of the partner portal with its speed turned along the partner's normal:
//  - Juno (the controlled PlayerCharacter) leaves at her entry speed along this portal's normal
//    less 0.76, or at m_portalExitVelocityMin / m_portalExitVelocityMax (units per second) when
//    she came in slower / faster than those; she is set down clear of the exit surface, turned
//    to face out of a side-wall exit, and the passage flips gravity and starts the time travel
//    where a level has them (PortalHooks). Crates in front of the exit are shrunk for her.
//  - The replay clone (another figure on the "Player" layer) is not moved: it ends the replay.
//  - Portal bullets fly on at the player's bulletSpeed; other objects at their speed along this
//    portal's normal plus 0.1962, at most m_portalExitVelocityMax. Both come out as far in
//    front of the exit as they were from this portal's pivot.
// The exit checker of the exit portal re-arms the object once it leaves the exit area; until
// then the object's exitPortal keeps it from being sent straight back.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "portals/Portable.h"

namespace folio {

class Collider2D;
class PortalExitChecker;

class Portal : public Component {
    FOLIO_TYPE(Portal)
public:
    // Length of the probe ray into the wall, units.
    static constexpr float raycastDistanceForPortalAdjustment = 0.5f;
    // Spacing of the probe points along the wall, units.
    static constexpr float raycastGap = 0.2f;
    // Probe points lie this far out from the pivot along up, units.
    static constexpr float raycastPointOffset = 0.05f;
    // Offset along up of the "NoPortal" test point from a probe point (negative: into the wall).
    static constexpr float overlapPointOffset = -0.25f;
    // Added to a crate's entry speed, units per second.
    static constexpr float k_ObjectExitSpeedBonus = 0.1962f;
    // Taken off the player's entry speed inside the exit band, units per second.
    static constexpr float k_PlayerExitSpeedLoss = 0.76f;

    // Tolerance for treating an exit normal as horizontal (a side-wall exit).
    float axisIdentifyThreshold = 0.001f;
    // Played on the exit portal's AudioSource as Juno comes out of it; none: silence.
    AudioClipHandle passageClip;
    // True on the main portal; set by the holder.
    bool isMain = false;

    // -- Set-up values (Setup); zero / empty before it has run --
    int bulletLayer = -1;
    int playerLayer = -1;
    LayerMask platformLayerMask;
    LayerMask noPortalLayerMask;
    LayerMask portalLayerMask;
    // Probe positions per side, the centre included: floor(colliderSize.x / raycastGap) + 1.
    int raycastersPerSide = 0;
    // Size of the capsule trigger, units.
    Vector2 colliderSize;
    Ref<PortalExitChecker> exitChecker;

    // Masks, layers, probe count and exit checker. Idempotent; the holder runs it for portals
    // stored inactive, whose Awake has not run before their first placement.
    void Setup();
    void Awake() override;

    // -- Placement --
    // Puts the portal at `position` (world) facing `normal` (unit, outward from the wall).
    // True when accepted, possibly slid along the wall; false leaves position and rotation
    // as they were.
    bool MoveToPosition(Vector2 position, Vector2 normal);
    // Solid platform within raycastDistanceForPortalAdjustment behind `position` along −up,
    // and no "NoPortal" collider at position + up × overlapPointOffset.
    bool CanCreatePortalAt(Vector2 position) const;
    // Scans the probes on each side of the pivot. A side that fails sets its state false and
    // `adjustment` = the probes it lacks minus one; the right side's value wins when both fail.
    void GetAdjustmentAmount(bool& leftState, bool& rightState, int& adjustment) const;
    // Slides the portal off an edge that cut one side short, if the wall on the other side
    // reaches far enough; false when both sides fail or the far wall is too short.
    bool CorrectPortalPosition();
    // A "Portal" collider other than this portal's own lies where the portal now stands: its
    // capsule (colliderSize, centred on the pivot) touches it, or it covers either upper corner
    // point (± colliderSize.x along right, colliderSize.y along up), which keeps the portal off
    // a partner low on the wall at an inside corner.
    bool OverlapWithOtherPortal() const;

    // The partner portal's object; null without a holder.
    GameObject* GetOtherEndpoint() const;
    Portable::ExitPortal GetExitPortal() const;

    // -- Transit --
    void OnTriggerEnter2D(Collider2D* other) override;
    // Shrinks the crates standing in front of `otherEnd` (the exit portal) together with the
    // arriving `portable`, and grows them back over the next two frames.
    void HandlePortalExitBlockers(GameObject* otherEnd, Portable* portable);

private:
    // Probe point `k` gaps along right (negative: left), raycastPointOffset out from the wall.
    Vector2 ProbePoint(int k) const;
    // Every probe in k = first, first + step, ... (count of them) passes.
    bool ProbesPass(int first, int step, int count) const;
    bool OtherPortalAt(Vector2 point) const;
    bool CapsuleOverlapsOtherPortal() const;
    // Some collider of `found` belongs to another object than this portal.
    bool AnyOtherPortal(Collider2D* const* found, int count) const;

    void PlayerTransit(Portable& player, Collider2D& collider);
    void ObjectTransit(Portable& portable);
    // The partner portal if its object is active; otherwise marks `portable` to ignore this
    // portal, logs why and returns null.
    Portal* ActivePartner(Portable& portable) const;
    float PlayerExitSpeed(float entrySpeed) const;

    float m_portalExitVelocityMin = 15;  // units per second
    float m_portalExitVelocityMax = 45;  // units per second
};

}  // namespace folio
