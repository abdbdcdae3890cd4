#pragma once
// The level's pair of portals. There is one main and one secondary portal object for the whole
// level: placing a portal moves that object, so a new main portal replaces the old one. The
// holder counts successful placements of either portal (part of the level's score).
//
// The portal objects are stored inactive and become active on their first placement; the
// holder runs their set-up when it wakes so that the first placement finds it done.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Portal;

class PortalHolder : public Component {
    FOLIO_TYPE(PortalHolder)
public:
    // The holder of the level: the last one woken. Null when there is none.
    static PortalHolder* Instance() { return s_Instance.get(); }

    Ref<Portal> mainPortal;
    Ref<Portal> secondaryPortal;
    // Successful placements since the holder was made; failed ones do not count.
    int portalCount = 0;

    void Awake() override;
    void Start() override;

    // Places the main or secondary portal for a hit at `point` (world) on a surface with
    // outward `normal`, the normal snapped to a multiple of 45 degrees (rounded up from 22
    // degrees past a multiple). On success the portal is activated and counted; on failure it
    // keeps its place, orientation and activity. A page's own portal (not `counted`) leaves
    // the player's count alone. True when the portal was placed.
    bool SpawnPortal(Vector2 point, Vector2 normal, bool isMainPortal, bool counted = true);
    // The counter-clockwise angle of `normal` from (1, 0), 0 to 360 degrees.
    static float NormalAngle(Vector2 normal);
    // `angle` (0 to 360 degrees) down to a multiple of 45, or up to the next one from 22
    // degrees past it; 360 stays 360.
    static float SnapAngle(float angle);

    // The portal's component is enabled on an active object.
    bool IsPortalActive(bool isMainPortal) const;
    // The secondary portal's object for `endpoint` true (asked by the main portal), the main
    // portal's for false; null when that portal is missing.
    GameObject* GetOtherEndpoint(bool endpoint) const;
    GameObject* GetMainPortal() const;
    GameObject* GetSecondaryPortal() const;
    // Deactivates both portal objects (bound in scenes).
    void DisablePortals();
    int GetNumberOfPortalsCreated() const { return portalCount; }

private:
    static Ref<PortalHolder> s_Instance;
};

}  // namespace folio
