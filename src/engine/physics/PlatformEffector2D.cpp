/*
 * Turns the object's orientation into the world direction of the platform's surface, and tells the
 * colliders on the same object to refresh when the effector is switched on or off.
 */
#include "engine/physics/PlatformEffector2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"

#include <cmath>

namespace folio {

FOLIO_REGISTER(PlatformEffector2D) {
    type.Field("useOneWay", &PlatformEffector2D::m_useOneWay);
    type.Field("surfaceArc", &PlatformEffector2D::m_surfaceArc);
    type.Field("rotationalOffset", &PlatformEffector2D::m_rotationalOffset);
}

Vector2 PlatformEffector2D::surfaceUp() const {
    const Vector3 up3 = transform()->up();
    Vector2 up{up3.x, up3.y};
    // An up axis pointing almost straight along z has no usable 2D direction, so world up stands
    // in.
    up = up.sqrMagnitude() > 1e-12f ? up.normalized() : Vector2::up();
    // With up (0, 1) and an offset of 90 degrees the result is (-1, 0).
    const float a = m_rotationalOffset * Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {up.x * c - up.y * s, up.x * s + up.y * c};
}

void PlatformEffector2D::OnEnable() { NotifyColliders(); }
void PlatformEffector2D::OnDisable() { NotifyColliders(); }

void PlatformEffector2D::NotifyColliders() {
    std::vector<Collider2D*> colliders;
    gameObject()->GetComponents<Collider2D>(colliders);
    for (Collider2D* c : colliders) c->RefreshEffector();
}

}  // namespace folio
