#pragma once
// One hit of a ray or circle cast (Physics2D). Converts to false when nothing was hit.
// The pointers are valid during the call that produced the hit; keep a Ref to hold on.

#include "engine/core/Math.h"

namespace folio {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Vector2 point;       // where the cast touched the collider's surface (world)
    Vector2 normal;      // surface normal there, pointing out of the collider (unit)
    Vector2 centroid;    // ray: = point; circle cast: the circle's centre at the hit
    float distance = 0;  // from the origin along the direction to the hit, units
    float fraction = 0;  // distance / the cast's length (0..1)
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's attached body; null for static colliders
    Transform* transform = nullptr;    // the collider's object's transform

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace folio
