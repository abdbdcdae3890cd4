#pragma once
// Conversions between the engine's math types and Box2D's, and the 2D pose of a transform.
// Internal to engine/physics.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"

#include <box2d/box2d.h>

#include <cmath>

namespace folio::physics_detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// A transform seen as a rigid 2D pose: its world position (x, y) and the angle (radians) of its
// up axis in the xy plane. Mirroring (a 180° turn about x or y, a negative scale) is not part of
// the pose; it shows in the collider frame instead.
struct Pose2D {
    b2Vec2 p{0, 0};
    float angle = 0;
};

inline Pose2D PoseOf(const Transform& t) {
    const Vector3 pos = t.position();
    const Vector3 up = t.rotation() * Vector3::up();
    Pose2D pose;
    pose.p = {pos.x, pos.y};
    pose.angle = (std::fabs(up.x) + std::fabs(up.y) < 1e-6f) ? 0.0f : std::atan2(-up.x, up.y);
    return pose;
}

// The collider object's local frame (origin and scaled axes) in the body frame of `body`.
inline ColliderFrame FrameOf(const Transform& collider, const Pose2D& body) {
    const Vector3 o = collider.TransformPoint(Vector3::zero());
    const Vector3 x = collider.TransformPoint(Vector3::right()) - o;
    const Vector3 y = collider.TransformPoint(Vector3::up()) - o;
    const b2Rot r(body.angle);
    const b2Vec2 lo = b2MulT(r, b2Vec2(o.x, o.y) - body.p);
    const b2Vec2 lx = b2MulT(r, b2Vec2(x.x, x.y));
    const b2Vec2 ly = b2MulT(r, b2Vec2(y.x, y.y));
    ColliderFrame f;
    f.ox = lo.x;
    f.oy = lo.y;
    f.exx = lx.x;
    f.exy = lx.y;
    f.eyx = ly.x;
    f.eyy = ly.y;
    return f;
}

inline b2Vec2 MapPoint(const ColliderFrame& f, Vector2 p) {
    return {f.ox + p.x * f.exx + p.y * f.eyx, f.oy + p.x * f.exy + p.y * f.eyy};
}
inline float AxisLengthX(const ColliderFrame& f) { return std::sqrt(f.exx * f.exx + f.exy * f.exy); }
inline float AxisLengthY(const ColliderFrame& f) { return std::sqrt(f.eyx * f.eyx + f.eyy * f.eyy); }
inline bool IsMirrored(const ColliderFrame& f) { return f.exx * f.eyy - f.exy * f.eyx < 0; }

// A point Box2D can take: finite and within the world's limits (PhysicsSettings.h).
inline bool IsUsable(const b2Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= physics::k_MaxCoordinate &&
           std::fabs(p.y) <= physics::k_MaxCoordinate;
}
inline bool IsUsable(const Pose2D& pose) { return IsUsable(pose.p) && std::isfinite(pose.angle); }

// The collider that owns a fixture (fixtures always carry one).
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The radius a cast treats as part of the shape: a circle's; polygon and edge skins are not.
inline float CoreRadius(const b2Shape* s) { return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f; }

}  // namespace folio::physics_detail
