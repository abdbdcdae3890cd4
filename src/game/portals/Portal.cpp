/*
 * Places a portal on a wall and refuses spots where it does not fit. MoveToPosition first takes up
 * the new pose, because the later checks measure from the portal's own transform: it tests the
 * wall at the centre, probes along both sides, slides the portal if just one side fails, and then
 * looks for the other portal at the final spot. If any check fails, the old pose is put back.
 * Setup must run before this, since it supplies the layer masks, the collider size and the probe
 * count.
 */
#include "portals/Portal.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "portals/PortalExitChecker.h"
#include "portals/PortalHolder.h"

#include <algorithm>
#include <cmath>

namespace folio {

FOLIO_REGISTER(Portal) {
    type.Field("axisIdentifyThreshold", &Portal::axisIdentifyThreshold);
    type.Field("isMain", &Portal::isMain);
    type.Field("passageClip", &Portal::passageClip);
    type.Field("m_portalExitVelocityMin", &Portal::m_portalExitVelocityMin);
    type.Field("m_portalExitVelocityMax", &Portal::m_portalExitVelocityMax);
    type.Field("raycastersPerSide", &Portal::raycastersPerSide);
}

void Portal::Awake() { Setup(); }

void Portal::Setup() {
    platformLayerMask = LayerMask::GetMask({"Platform"});
    noPortalLayerMask = LayerMask::GetMask({"NoPortal"});
    portalLayerMask = LayerMask::GetMask({"Portal"});
    bulletLayer = Layers::NameToLayer("Bullet");
    playerLayer = Layers::NameToLayer("Player");
    const auto* capsule = GetComponent<CapsuleCollider2D>();
    colliderSize = capsule ? capsule->size() : Vector2::zero();
    // Overwrites any value loaded into the field. A width of 2 with a gap of 0.5 gives 4 + 1 = 5,
    // counting the centre, so the side probes run from 1 to 4. Without a capsule the count is 1
    // and there are no side probes.
    raycastersPerSide = static_cast<int>(std::floor(colliderSize.x / raycastGap)) + 1;
    // The true argument includes inactive children, so a checker that is switched off is found as
    // well.
    exitChecker = GetComponentInChildren<PortalExitChecker>(true);
}

bool Portal::MoveToPosition(Vector2 position, Vector2 normal) {
    Transform* t = transform();
    const Vector3 oldPosition = t->position();
    const Quaternion oldRotation = t->rotation();
    // Turns the portal so that its up axis points along the normal. A floor normal (0, 1) has an
    // angle of 90 and gives 0 degrees; a wall normal (1, 0) gives -90.
    const float degrees = std::atan2(normal.y, normal.x) * Mathf::Rad2Deg - 90.0f;
    t->SetPositionAndRotation(Vector3(position.x, position.y, 0), Quaternion::Euler(0, 0, degrees));
    const Vector2 probe = position + Vector2(t->up()) * raycastPointOffset;
    // The order matters: CorrectPortalPosition may move the portal, so the overlap test has to
    // come after it to judge the final place.
    if (CanCreatePortalAt(probe) && CorrectPortalPosition() && !OverlapWithOtherPortal()) return true;
    // Undoes the whole attempt, including a slide made by CorrectPortalPosition.
    t->SetPositionAndRotation(oldPosition, oldRotation);
    return false;
}

// The point sits off the surface. A ray back along the portal's down axis must meet a platform
// within reach, and no NoPortal collider may cover the spot next to the point.
bool Portal::CanCreatePortalAt(Vector2 position) const {
    const Vector2 up(transform()->up());
    if (!Physics2D::Raycast(position, -up, raycastDistanceForPortalAdjustment, platformLayerMask)) return false;
    return Physics2D::OverlapPoint(position + up * overlapPointOffset, noPortalLayerMask) == nullptr;
}

// Probe 0 is at the centre, negative numbers lie to the left and positive ones to the right, each
// one raycastGap apart and lifted off the wall along up.
Vector2 Portal::ProbePoint(int k) const {
    const Transform* t = transform();
    return Vector2(t->position()) + Vector2(t->right()) * (raycastGap * static_cast<float>(k)) +
           Vector2(t->up()) * raycastPointOffset;
}

// Stops at the first failure. A step of -1 walks outwards on the left and 1 on the right.
bool Portal::ProbesPass(int first, int step, int count) const {
    for (int i = 0; i < count; ++i)
        if (!CanCreatePortalAt(ProbePoint(first + i * step))) return false;
    return true;
}

void Portal::GetAdjustmentAmount(bool& leftState, bool& rightState, int& adjustment) const {
    leftState = rightState = true;
    adjustment = 0;
    const int n = raycastersPerSide;
    // With a single probe there are no sides to test, so both count as good and no shift is asked
    // for.
    if (n < 2) return;
    for (int k = 1; k < n; ++k) {
        if (!CanCreatePortalAt(ProbePoint(-k))) {
            leftState = false;
            // With n = 5 and a first failure at k = 3, adjustment is 1. The far probe, 4, is then
            // adjustment + 1 = 2 gaps beyond probe 2, the last that passed.
            adjustment = n - k - 1;
            break;
        }
    }
    for (int k = 1; k < n; ++k) {
        if (!CanCreatePortalAt(ProbePoint(k))) {
            rightState = false;
            // If both sides failed this replaces the left side's value, which does no harm because
            // the caller rejects that case without reading it.
            adjustment = n - k - 1;
            break;
        }
    }
}

bool Portal::CorrectPortalPosition() {
    bool leftState, rightState;
    int adjustment;
    GetAdjustmentAmount(leftState, rightState, adjustment);
    if (leftState && rightState) return true;
    // With both ends off the wall, a slide towards one side would only move the other further out,
    // so the spot is refused.
    if (!leftState && !rightState) return false;
    const int n = raycastersPerSide;
    // Slide away from the failed side, if the wall beyond the far probes carries the shift.
    const int away = leftState ? -1 : 1;
    if (!ProbesPass(away * n, away, adjustment)) return false;
    const Vector2 right(transform()->right());
    transform()->Translate(right * (raycastGap * static_cast<float>(adjustment + 1) * static_cast<float>(away)));
    return true;
}

namespace {

// Colliders on the portal layer that one query may report at once: both portals, with room.
constexpr int k_PortalQueryCapacity = 4;

ContactFilter2D PortalFilter(LayerMask portalLayerMask) {
    ContactFilter2D filter;
    filter.useTriggers = true;  // portals are triggers
    filter.SetLayerMask(portalLayerMask);
    return filter;
}

}  // namespace

bool Portal::OverlapWithOtherPortal() const {
    const Transform* t = transform();
    // The two points lie a full width to either side and one height above the centre: for a
    // collider of 2 by 0.5, at (2, 0.5) and (-2, 0.5) in the portal's own axes. The capsule
    // queries run only if both points are free.
    const Vector2 position(t->position()), right(t->right()), up(t->up());
    const Vector2 above = up * colliderSize.y;
    return OtherPortalAt(position + right * colliderSize.x + above) ||
           OtherPortalAt(position - right * colliderSize.x + above) || CapsuleOverlapsOtherPortal();
}

bool Portal::OtherPortalAt(Vector2 point) const {
    Collider2D* found[k_PortalQueryCapacity];
    const int count = Physics2D::OverlapPoint(point, PortalFilter(portalLayerMask), found, k_PortalQueryCapacity);
    return AnyOtherPortal(found, count);
}

// The capsule where the portal now stands, rebuilt from its parts (a box between two round
// ends), so that two portals meeting end to end with a gap between them do not count.
bool Portal::CapsuleOverlapsOtherPortal() const {
    const Transform* t = transform();
    const Vector2 centre(t->position()), right(t->right());
    const float radius = colliderSize.y * 0.5f;
    // Distance from the centre to each round end's middle. A size of 2 by 0.5 gives a radius of
    // 0.25 and a reach of 0.75, so the box is 1.5 wide and the whole is 2 again.
    const float reach = std::max(colliderSize.x - colliderSize.y, 0.0f) * 0.5f;
    const ContactFilter2D filter = PortalFilter(portalLayerMask);
    Collider2D* found[k_PortalQueryCapacity];
    for (const float side : {-1.0f, 1.0f}) {
        const int count =
            Physics2D::OverlapCircle(centre + right * (reach * side), radius, filter, found, k_PortalQueryCapacity);
        if (AnyOtherPortal(found, count)) return true;
    }
    // A collider no wider than it is high has no straight part: both circles sat on the centre and
    // the box would have no width.
    if (reach <= 0) return false;
    const float degrees = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    const int count =
        Physics2D::OverlapBox(centre, {2 * reach, colliderSize.y}, degrees, filter, found, k_PortalQueryCapacity);
    return AnyOtherPortal(found, count);
}

// This portal's own collider follows it as it is placed, so it is always in the way of itself.
bool Portal::AnyOtherPortal(Collider2D* const* found, int count) const {
    // Compares game objects, not colliders, so every collider on this portal's own object is
    // passed over.
    for (int i = 0; i < count; ++i)
        if (found[i]->gameObject() != gameObject()) return true;
    return false;
}

// Null when there is no holder, so callers must check the result.
GameObject* Portal::GetOtherEndpoint() const {
    PortalHolder* holder = PortalHolder::Instance();
    return holder ? holder->GetOtherEndpoint(isMain) : nullptr;
}

Portable::ExitPortal Portal::GetExitPortal() const {
    return isMain ? Portable::ExitPortal::Main : Portable::ExitPortal::Secondary;
}

}  // namespace folio
