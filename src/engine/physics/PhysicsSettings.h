#pragma once
// Tunables of the physics adapter, in one place. Units: units, seconds, kilograms, degrees.
// The values that game code may change at run time (gravity, query rules) live on Physics2D;
// these are the fixed ones.

#include <cstdint>

namespace folio::physics {

// -- World --
inline constexpr float k_DefaultGravityX = 0.0f;    // units/s²
inline constexpr float k_DefaultGravityY = -9.81f;  // units/s²
inline constexpr int k_VelocityIterations = 8;      // Box2D solver passes per step
inline constexpr int k_PositionIterations = 3;

// -- Bodies and colliders (construction defaults) --
inline constexpr float k_DefaultMass = 1.0f;          // kg, independent of collider area
inline constexpr float k_DefaultDensity = 1.0f;       // kg/unit², only shapes the mass distribution
inline constexpr float k_DefaultAngularDrag = 0.05f;  // 1/s
inline constexpr float k_DefaultFriction = 0.4f;      // figures set 0 (see PhysicsMaterial2D)
inline constexpr float k_DefaultBounciness = 0.0f;
// Geometry smaller than this (a side, a radius, a polygon's area root) makes no shape.
inline constexpr float k_MinShapeExtent = 0.001f;  // units

// -- Limits of the world --
// Positions, shape points and sizes beyond this many units from the origin, or not finite, are
// data mistakes (Box2D would assert or lose all precision): they are refused with an error.
inline constexpr float k_MaxCoordinate = 1.0e6f;  // units

// -- Kinematic moves (Rigidbody2D::stopsAtSolids) --
// Gap a blocked kinematic move leaves between the body and what stopped it. Below Box2D's
// contact margin (0.01 m for polygons), so a resting body still reports the contact.
inline constexpr float k_MoveSkin = 0.005f;  // units
// Collide-and-slide passes per step: each pass stops at the first surface and slides along it.
inline constexpr int k_MaxSlideIterations = 4;

// -- Casts (CircleCast and the kinematic sweep) --
inline constexpr int k_MaxCastIterations = 32;
inline constexpr float k_CastTolerance = 0.0001f;  // units; a cast stops this close to the surface
// An unlimited ray or cast (distance = infinity) ends here.
inline constexpr float k_MaxQueryDistance = 100000.0f;  // units

// -- One-way platforms (PlatformEffector2D) --
inline constexpr float k_DefaultSurfaceArc = 180.0f;  // degrees around the platform's up
// A body moving away from the platform surface faster than this when the contact begins
// passes through (it is coming up from below), whatever the contact normal says.
inline constexpr float k_OneWayPassSpeed = 0.1f;  // units/s

// -- Data --
// The collision matrix and layer names (see LayerCollisionMatrix.h), loaded when the world is
// made; absent data means every layer collides with every layer.
inline constexpr const char* k_PhysicsDataResource = "physics";
// Layer 2 ("Ignore Raycast") is left out of queries that do not name their layers.
inline constexpr uint32_t k_DefaultRaycastLayers = ~(1u << 2);

}  // namespace folio::physics
