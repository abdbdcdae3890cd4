#pragma once
// Makes the colliders on its object that have usedByEffector one-way platforms: bodies pass
// through from below (or from the sides) and land on the top.
//
// A contact decides once, when it begins: it is solid when its normal (out of the platform)
// lies within `surfaceArc` around the platform's up direction and the other body is not
// moving away from the surface faster than k_OneWayPassSpeed; otherwise it passes, and keeps
// passing for as long as the two keep touching, even after a rising body starts to fall while
// still overlapping. Kinematic bodies that stop at solids (Rigidbody2D::stopsAtSolids) land
// on a one-way platform they meet from above and ignore it while they overlap it.
// Ray casts and overlaps still see the platform; Collider2D::HasPlatformEffector tells a
// one-way platform from solid ground.
//
// Document fields: "useOneWay" bool (default true), "surfaceArc" degrees (default 180),
// "rotationalOffset" degrees turning the surface's up counter-clockwise (default 0).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSettings.h"

namespace folio {

class PlatformEffector2D : public Component {
    FOLIO_TYPE(PlatformEffector2D)

public:
    bool useOneWay() const { return m_useOneWay; }
    void SetUseOneWay(bool use) { m_useOneWay = use; }
    float surfaceArc() const { return m_surfaceArc; }
    void SetSurfaceArc(float degrees) { m_surfaceArc = degrees; }
    float rotationalOffset() const { return m_rotationalOffset; }
    void SetRotationalOffset(float degrees) { m_rotationalOffset = degrees; }

    // The world direction bodies land from: the object's up turned by rotationalOffset.
    Vector2 surfaceUp() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifyColliders();

    bool m_useOneWay = true;
    float m_surfaceArc = physics::k_DefaultSurfaceArc;
    float m_rotationalOffset = 0;
};

}  // namespace folio
