// Ray casts, circle casts and overlap queries of the physics world (Physics2D.h documents them).

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/FixtureQuery.h"
#include "engine/physics/detail/ShapeCast.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace folio {

using physics_detail::ColliderOf;
using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {

// A hit as the casts collect it, before Emit reduces them to one per collider. The fraction is
// relative to the length of the cast, and a collider with several shapes may appear more than
// once.
struct RawHit {
    Collider2D* collider;
    float fraction;
    b2Vec2 point, normal, centroid;
};

// An unlimited distance is cut to a finite one, as the end point is computed as length times
// direction and infinity times 0 would give NaN. NaN and negative distances become 0.
float QueryLength(float distance) {
    if (std::isnan(distance) || distance < 0) return 0;
    return std::min(distance, physics::k_MaxQueryDistance);
}

// Nearest hit per collider, then nearest first (ties by instance id); written as RaycastHit2D.
int Emit(std::vector<RawHit>& hits, float length, RaycastHit2D* out, int size) {
    // Puts the hits of one collider side by side with the nearest in front, because unique drops
    // only neighbours and keeps the first. Hits A 0.6, B 0.3, A 0.2 become A 0.2, A 0.6, B 0.3,
    // and then A 0.2, B 0.3.
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
        const int ia = a.collider->GetInstanceID(), ib = b.collider->GetInstanceID();
        return ia != ib ? ia < ib : a.fraction < b.fraction;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RawHit& a, const RawHit& b) { return a.collider == b.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    int n = 0;
    for (const RawHit& h : hits) {
        // The cut comes after sorting, so a small buffer loses the farthest hits.
        if (n >= size) break;
        RaycastHit2D& r = out[n++];
        r = RaycastHit2D{};
        r.point = FromB2(h.point);
        r.normal = FromB2(h.normal);
        r.centroid = FromB2(h.centroid);
        r.fraction = h.fraction;
        // With fraction 0.25 and length 8 the distance is 2.
        r.distance = h.fraction * length;
        r.collider = h.collider;
        r.rigidbody = h.collider->attachedRigidbody();
        r.transform = h.collider->transform();
    }
    return n;
}

// A collider is listed once for each of its fixtures that matched. Sorting by id brings these
// together for unique and also sets the order of the output.
int EmitColliders(std::vector<Collider2D*>& found, Collider2D** out, int size) {
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    int n = 0;
    for (Collider2D* c : found) {
        if (n >= size) break;
        out[n++] = c;
    }
    return n;
}

}  // namespace

// Finds the colliders around the origin first, since the ray callback needs that list to leave
// them out. The direction may have any length except nearly zero, which gives no results.
int PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                          RaycastHit2D* out, int size) const {
    if (size <= 0 || direction.sqrMagnitude() < 1e-12f) return 0;
    const b2Vec2 dir = ToB2(direction.normalized());
    const b2Vec2 p1 = ToB2(origin);
    const float length = QueryLength(distance);

    // Colliders the ray starts in.
    std::vector<Collider2D*> inside;
    {
        std::vector<b2Fixture*> near;
        // The small box only picks candidates; TestPoint decides. Box2D's edge and chain shapes
        // never contain a point, so a ray that starts on a line does not count as inside it.
        QueryFixtures(b2AABB{p1 - b2Vec2(1e-4f, 1e-4f), p1 + b2Vec2(1e-4f, 1e-4f)}, near);
        for (b2Fixture* f : near)
            if (f->TestPoint(p1) && filter.Accepts(*ColliderOf(f))) inside.push_back(ColliderOf(f));
    }

    std::vector<RawHit> hits;
    // Box2D does not accept a ray of zero length. Such a query can still report the colliders it
    // starts in.
    if (length > 0) {
        struct Callback final : b2RayCastCallback {
            const ContactFilter2D* filter = nullptr;
            const std::vector<Collider2D*>* inside = nullptr;
            bool skipInside = true;
            std::vector<RawHit>* hits = nullptr;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
                Collider2D* c = ColliderOf(f);
                // Returning -1 tells Box2D to ignore this fixture and go on with the ray at its
                // full length.
                if (!filter->Accepts(*c)) return -1;
                // The test is by collider, not by fixture, so leaving through another shape of the
                // same collider is not reported either.
                if (skipInside && std::find(inside->begin(), inside->end(), c) != inside->end()) return -1;
                hits->push_back({c, fraction, point, normal, point});
                return 1;  // keep going: every hit is wanted
            }
        } cb;
        cb.filter = &filter;
        cb.inside = &inside;
        cb.skipInside = true;
        cb.hits = &hits;
        m_world->RayCast(&cb, p1, p1 + length * dir);
    }
    // The callback left these colliders out, so this is their only hit. Fraction 0 sorts them to
    // the front.
    if (queriesStartInColliders)
        for (Collider2D* c : inside) hits.push_back({c, 0, p1, -dir, p1});
    return Emit(hits, length, out, size);
}

// Works like Raycast with a moving circle, but learns which colliders it starts in from the same
// casts that find the hits.
int PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                             const ContactFilter2D& filter, RaycastHit2D* out, int size) const {
    if (size <= 0 || direction.sqrMagnitude() < 1e-12f) return 0;
    const b2Vec2 dir = ToB2(direction.normalized());
    const float length = QueryLength(distance);
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 translation = length * dir;
    b2CircleShape circle;
    // The circle sits at its local origin and xf places it at p1, so the centre at a hit is p1
    // plus the travelled part of the translation.
    circle.m_p.SetZero();
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform xf;
    xf.Set(p1, 0);

    const float r = circle.m_radius;
    // Covers the circle over its whole path; only shape children near this box are cast against.
    b2AABB reach;
    reach.lowerBound = b2Min(p1, p1 + translation) - b2Vec2(r, r);
    reach.upperBound = b2Max(p1, p1 + translation) + b2Vec2(r, r);
    std::vector<physics_detail::FixtureChild> found;
    physics_detail::QueryChildren(*m_world, reach, found);

    std::vector<RawHit> hits;
    std::vector<Collider2D*> inside;
    physics_detail::ForEachFixtureOf(found, [&](b2Fixture& fixture, auto first, auto end) {
        b2Fixture* f = &fixture;
        Collider2D* c = ColliderOf(f);
        // The filter looks at the collider, so one check serves all children of the fixture.
        if (!filter.Accepts(*c)) return;
        const b2Shape& shape = *f->GetShape();
        const b2Transform& fx = f->GetBody()->GetTransform();
        physics_detail::ForEachChildIn(first, end, reach, [&](int child) {
            const physics_detail::CastResult h =
                physics_detail::CastShape(circle, 0, xf, shape, child, fx, translation, 0.0f);
            // Real overlap at the start, or a touch with a negative gap, counts as starting
            // inside. A circle that merely touches is a hit only if it moves into the surface, so
            // sliding along or away from it reports nothing.
            if (h.startOverlap || (h.startTouching && h.startGap < 0)) inside.push_back(c);
            else if (h.hit && !(h.startTouching && -b2Dot(translation, h.normal) <= 0))
                hits.push_back({c, h.t, h.point, h.normal, p1 + h.t * translation});
            return true;
        });
    });
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    // Runs after all shapes are done, because one shape may yield a hit before another shape of
    // the same collider shows that the circle began inside. The binary search relies on the sort
    // by address above.
    std::erase_if(hits, [&](const RawHit& h) { return std::binary_search(inside.begin(), inside.end(), h.collider); });
    if (queriesStartInColliders)
        for (Collider2D* c : inside) hits.push_back({c, 0, p1, -dir, p1});
    return Emit(hits, length, out, size);
}

int PhysicsWorld::OverlapPoint(Vector2 point, const ContactFilter2D& filter, Collider2D** out, int size) const {
    if (size <= 0) return 0;
    const b2Vec2 p = ToB2(point);
    std::vector<b2Fixture*> near;
    QueryFixtures(b2AABB{p - b2Vec2(1e-4f, 1e-4f), p + b2Vec2(1e-4f, 1e-4f)}, near);
    std::vector<Collider2D*> found;
    // Colliders made of lines are not found here, as their shapes have no inside.
    for (b2Fixture* f : near)
        if (filter.Accepts(*ColliderOf(f)) && f->TestPoint(p)) found.push_back(ColliderOf(f));
    return EmitColliders(found, out, size);
}

// The shape must already be in world coordinates, which is why it is paired with the identity
// transform, and only its child 0 is tested.
int PhysicsWorld::OverlapShape(const b2Shape& shape, const ContactFilter2D& filter, Collider2D** out, int size) const {
    if (size <= 0) return 0;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    std::vector<physics_detail::FixtureChild> near;
    physics_detail::QueryChildren(*m_world, box, near);
    std::vector<Collider2D*> found;
    physics_detail::ForEachFixtureOf(near, [&](b2Fixture& fixture, auto first, auto end) {
        Collider2D* c = ColliderOf(&fixture);
        if (!filter.Accepts(*c)) return;
        const b2Shape& other = *fixture.GetShape();
        const b2Transform& fx = fixture.GetBody()->GetTransform();
        physics_detail::ForEachChildIn(first, end, box, [&](int child) {
            // The boxes only narrow the choice; this is the exact test, and it includes the radius
            // of both shapes. Returning true moves on to the next child.
            if (!b2TestOverlap(&shape, 0, &other, child, identity, fx)) return true;
            found.push_back(c);
            // One overlapping child is enough, so the rest of this fixture is skipped. Another
            // fixture may add the same collider again, which EmitColliders removes.
            return false;
        });
    });
    return EmitColliders(found, out, size);
}

}  // namespace folio
