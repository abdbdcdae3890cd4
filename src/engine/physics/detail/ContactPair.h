#pragma once
// The contact bookkeeping of two colliders: one record per pair that touches (or overlaps, for
// triggers) after a physics step. Internal to engine/physics.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace folio {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace folio

namespace folio::physics_detail {

// Pair identity: the two colliders' instance ids, lower first.
inline uint64_t PairKey(int idA, int idB) {
    if (idA > idB) std::swap(idA, idB);
    return (static_cast<uint64_t>(static_cast<uint32_t>(idA)) << 32) | static_cast<uint32_t>(idB);
}

struct ContactRecord {
    Vector2 point;
    Vector2 normal;  // unit, out of `a` into `b`
    float separation = 0;
};

struct ContactPair {
    uint64_t key = 0;
    // `a` has the lower instance id. Raw pointers are valid while `alive` (a collider ends its
    // pairs before it detaches); the Refs guard the callbacks.
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Ref<Collider2D> refA, refB;
    // Each side's body as of the last step (kept for the Exit of a collider that detached).
    Ref<Rigidbody2D> bodyA, bodyB;
    bool trigger = false;
    std::vector<ContactRecord> points;        // solid pairs only
    Vector2 relativeVelocity;                 // b's body minus a's body, last step
    uint32_t teleportsA = 0, teleportsB = 0;  // each body's teleport count when last collected
    bool alive = true;
    bool delivered[2] = {false, false};  // Enter reached side a / side b
};

}  // namespace folio::physics_detail
