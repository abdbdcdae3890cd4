#pragma once
// Static entry to the 2D physics: world settings, layer collisions and queries. Everything here
// forwards to the engine's PhysicsWorld (made on first use).
//
// Queries see the world as it is now: bodies and colliders follow their transforms at once,
// and moved bodies were written back after the last step. They take either a layer mask (then
// triggers count when queriesHitTriggers is on, the default) or a ContactFilter2D.
//
// queriesStartInColliders (default false, as this game wants): a ray or circle cast that starts
// inside a collider (inside its area, or for a circle overlapping it) does not report that
// collider at all, not even where it leaves it through another of its shapes. When true, such a
// collider is reported at distance 0 with the normal opposite to the direction.
//
// Several results come nearest first (casts) or by collider instance id (overlaps), each
// collider once (its nearest hit); the "first" forms return the first of those. Results are
// written into the caller's buffer, at most `size`; the return value is how many were written.
// Tile outlines (TilemapCollider2D, CompositeCollider2D) are lines to the queries: rays and
// circle casts hit them from either side, and a point inside a solid tile region overlaps
// nothing (the outline has no area). Bodies collide with them from the empty side only.

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit2D.h"

#include <vector>

namespace folio {

class Collider2D;

class Physics2D {
public:
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask{physics::k_DefaultRaycastLayers}; }
    static constexpr LayerMask AllLayers() { return LayerMask::Everything(); }

    // -- Settings --
    static Vector2 gravity();  // units/s², default (0, -9.81)
    static void SetGravity(Vector2 gravity);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool report);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Exit callbacks when a collider is disabled, deactivated or destroyed (default true).
    static bool callbacksOnDisable();
    static void SetCallbacksOnDisable(bool send);

    // -- Layer collisions (see LayerCollisionMatrix.h for the data file) --
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static LayerMask GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, LayerMask mask);

    // -- Rays. `distance` in units along the normalised direction; infinity = unlimited. --
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                LayerMask layerMask = DefaultRaycastLayers());
    static int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter, RaycastHit2D* results,
                       int size, float distance = Mathf::Infinity);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                                LayerMask layerMask = DefaultRaycastLayers());
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask layerMask = DefaultRaycastLayers());

    // -- Circle casts: a circle of `radius` moved from `origin`; RaycastHit2D::centroid is its
    //    centre at the hit. --
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Mathf::Infinity,
                                   LayerMask layerMask = DefaultRaycastLayers());
    static int CircleCast(Vector2 origin, float radius, Vector2 direction, const ContactFilter2D& filter,
                          RaycastHit2D* results, int size, float distance = Mathf::Infinity);

    // -- Overlaps (a shape touching within Box2D's 0.01 m polygon margin counts) --
    static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = DefaultRaycastLayers());
    static int OverlapPoint(Vector2 point, const ContactFilter2D& filter, Collider2D** results, int size);
    // The axis-aligned box with corners `pointA` and `pointB`.
    static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, LayerMask layerMask = DefaultRaycastLayers());
    static int OverlapArea(Vector2 pointA, Vector2 pointB, const ContactFilter2D& filter, Collider2D** results,
                           int size);
    // A box of `size` centred on `center`, turned by `angle` degrees.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle,
                                  LayerMask layerMask = DefaultRaycastLayers());
    static int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                          Collider2D** results, int resultsSize);
    static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask layerMask = DefaultRaycastLayers());
    static int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter, Collider2D** results,
                             int size);

    // -- Simulation --
    // Runs one physics step now (the frame loop does this itself; for tools and tests).
    static void Simulate(float dt);
};

}  // namespace folio
