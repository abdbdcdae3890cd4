/*
 * Passes the static physics calls on to the one PhysicsWorld. The query forms that take a layer
 * mask turn it into a ContactFilter2D and ask for a single result, except RaycastAll, which
 * collects them all. The forms that take a filter write into the caller's buffer. Area, box and
 * circle overlaps first build a temporary Box2D shape in world coordinates. Changes to the layer
 * table are followed by a refilter of the world.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace folio {

namespace {
PhysicsWorld& World() { return PhysicsWorld::Get(); }

// Reads queriesHitTriggers at the time of the query, so a change counts from the next call on.
// Queries given a filter by the caller do not consult the setting here.
ContactFilter2D MaskFilter(LayerMask mask) {
    ContactFilter2D f;
    f.useTriggers = World().queriesHitTriggers;
    f.SetLayerMask(mask);
    return f;
}

b2PolygonShape Box(Vector2 center, Vector2 size, float angleDegrees) {
    b2PolygonShape box;
    // SetAsBox takes half extents. A negative size counts as its absolute value, and a flat box
    // keeps a sliver of thickness: size (2, 0) gives hx = 1 and hy = 1e-6.
    const float hx = std::max(std::fabs(size.x) * 0.5f, 1e-6f), hy = std::max(std::fabs(size.y) * 0.5f, 1e-6f);
    box.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angleDegrees * Mathf::Deg2Rad);
    box.m_radius = 0;  // the query box is exact; the colliders keep their 0.01 m margin
    return box;
}
}  // namespace

Vector2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::SetGravity(Vector2 g) { World().SetGravity(g); }
bool Physics2D::queriesStartInColliders() { return World().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool report) { World().queriesStartInColliders = report; }
bool Physics2D::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }
bool Physics2D::callbacksOnDisable() { return World().callbacksOnDisable; }
void Physics2D::SetCallbacksOnDisable(bool send) { World().callbacksOnDisable = send; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().collisionMatrix().SetCollides(a, b, !ignore);
    // Box2D checks the filter of an existing contact again only when told to, so the refilter has
    // to come after the table has changed.
    World().RefilterAll();
}
// False for a layer out of range, because Collides answers true for those.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !World().collisionMatrix().Collides(a, b); }
LayerMask Physics2D::GetLayerCollisionMask(int layer) {
    return LayerMask{World().collisionMatrix().CollisionMask(layer)};
}
// Also changes how the other layers treat this one, as the table is symmetric.
void Physics2D::SetLayerCollisionMask(int layer, LayerMask mask) {
    World().collisionMatrix().SetCollisionMask(layer, mask.value);
    World().RefilterAll();
}

// The world sorts its hits before cutting them to the buffer size, so a buffer of one receives the
// nearest. Without a hit the result stays as default constructed.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
    RaycastHit2D hit;
    World().Raycast(origin, direction, distance, MaskFilter(layerMask), &hit, 1);
    return hit;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter, RaycastHit2D* results,
                       int size, float distance) {
    return World().Raycast(origin, direction, distance, filter, results, size);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                LayerMask layerMask) {
    // A full buffer may mean that hits were cut off, so the cast is repeated with four times the
    // room until some is left over. Exactly 64 hits therefore cost a second cast with 256 places.
    std::vector<RaycastHit2D> hits(64);
    for (;;) {
        const int n = World().Raycast(origin, direction, distance, MaskFilter(layerMask), hits.data(),
                                      static_cast<int>(hits.size()));
        if (n < static_cast<int>(hits.size())) {
            hits.resize(static_cast<size_t>(n));
            return hits;
        }
        hits.resize(hits.size() * 4);
    }
}

// The direction need not have unit length, since the world normalises it. Points less than 1e-6
// apart give no hit at all, because the world rejects so short a direction.
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask layerMask) {
    return Raycast(start, end - start, (end - start).magnitude(), layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   LayerMask layerMask) {
    RaycastHit2D hit;
    World().CircleCast(origin, radius, direction, distance, MaskFilter(layerMask), &hit, 1);
    return hit;
}

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, const ContactFilter2D& filter,
                          RaycastHit2D* results, int size, float distance) {
    return World().CircleCast(origin, radius, direction, distance, filter, results, size);
}

// Null when nothing is there; among several colliders the one with the lowest instance id is
// returned.
Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask) {
    Collider2D* c = nullptr;
    World().OverlapPoint(point, MaskFilter(layerMask), &c, 1);
    return c;
}

int Physics2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter, Collider2D** results, int size) {
    return World().OverlapPoint(point, filter, results, size);
}

Collider2D* Physics2D::OverlapArea(Vector2 a, Vector2 b, LayerMask layerMask) {
    Collider2D* c = nullptr;
    OverlapArea(a, b, MaskFilter(layerMask), &c, 1);
    return c;
}

int Physics2D::OverlapArea(Vector2 a, Vector2 b, const ContactFilter2D& filter, Collider2D** results, int size) {
    // The corners may come in any order: (3, 0) and (1, 2) give lo (1, 0) and hi (3, 2), hence a
    // box of size (2, 2) around (2, 1).
    const Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    const b2PolygonShape box = Box((lo + hi) * 0.5f, hi - lo, 0);
    return World().OverlapShape(box, filter, results, size);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask layerMask) {
    Collider2D* c = nullptr;
    OverlapBox(center, size, angle, MaskFilter(layerMask), &c, 1);
    return c;
}

int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                          Collider2D** results, int resultsSize) {
    return World().OverlapShape(Box(center, size, angle), filter, results, resultsSize);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask layerMask) {
    Collider2D* c = nullptr;
    OverlapCircle(center, radius, MaskFilter(layerMask), &c, 1);
    return c;
}

int Physics2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter, Collider2D** results,
                             int size) {
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    // A negative radius counts as 0, which tests a single point.
    circle.m_radius = std::max(radius, 0.0f);
    return World().OverlapShape(circle, filter, results, size);
}

// Steps the world at once, on the caller's thread.
void Physics2D::Simulate(float dt) { World().Step(dt); }

}  // namespace folio
