#pragma once
// Linear casts and contact manifolds between single Box2D shapes, for CircleCast, the kinematic
// sweep and the contacts Box2D does not make (kinematic against static or kinematic).
// Internal to engine/physics.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

namespace folio::physics_detail {

struct CastResult {
    bool hit = false;
    bool startOverlap = false;   // the cores overlap at the start: no normal can be told
    bool startTouching = false;  // within the target gap at the start (see `normal`)
    float t = 0;                 // fraction of `translation` travelled at the hit
    float startGap = 0;          // surface distance at the start (negative: overlapping)
    b2Vec2 normal{0, 0};         // unit, out of the obstacle towards the mover, at the hit
    b2Vec2 point{0, 0};          // on the obstacle's surface, at the hit
};

// Moves shape `mover` (child `moverChild`, from pose `moverXf`) by `translation` against the
// fixed shape `obstacle` and finds the first time the surfaces come within `gap` of each other
// (circle radii count, polygon and edge skins do not). Conservative advancement on the exact
// distance, so nothing is tunnelled through. When the shapes already are within `gap` at the
// start, the result is a hit at t = 0 with `startTouching` (whether the motion goes into the
// obstacle is for the caller to judge from the normal).
CastResult CastShape(const b2Shape& mover, int moverChild, const b2Transform& moverXf, const b2Shape& obstacle,
                     int obstacleChild, const b2Transform& obstacleXf, const b2Vec2& translation, float gap);

// Surface distance and the normal out of `b` towards `a` (zero when the cores overlap).
float ShapeGap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB,
               const b2Transform& xfB, b2Vec2* normalBtoA);

// The contact manifold Box2D would make for the two shapes, as a world manifold whose normal
// points from `a` to `b`. False when the pair makes no contact (not touching, or edge/chain
// against edge/chain).
bool Collide(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB, const b2Transform& xfB,
             b2WorldManifold* out, int* pointCount);

// The outward normal of a one-sided edge (a chain child), or zero for any other shape.
b2Vec2 OneSidedNormal(const b2Shape& shape, int child, const b2Transform& xf);

}  // namespace folio::physics_detail
