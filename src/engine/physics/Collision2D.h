#pragma once
// Contact data handed to Component::OnCollisionEnter2D / Stay2D / Exit2D and listed by
// Rigidbody2D::GetContacts and Collider2D::GetContacts.
//
// Orientation: seen from the receiving side, `collider` is the OTHER collider
// (the one touched), `otherCollider` is the receiver's own collider, and every contact normal
// points out of `collider` into `otherCollider`. A body resting on the ground sees normals
// (0, 1); the ground sees (0, -1).

#include "engine/core/Math.h"

#include <vector>

namespace folio {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vector2 point;                          // world contact point
    Vector2 normal;                         // unit, out of `collider` into `otherCollider`
    float separation = 0;                   // units; negative when the shapes overlap
    Vector2 relativeVelocity;               // velocity of `collider`'s body minus that of `otherCollider`'s
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // this side's collider
    Rigidbody2D* rigidbody = nullptr;       // `collider`'s body (null when static)
    Rigidbody2D* otherRigidbody = nullptr;  // `otherCollider`'s body (null when static)
};

struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null when static)
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body (null when static)
    Vector2 relativeVelocity;               // other body's velocity minus the receiver's, in the last step
    // The contact points of the last step; empty for OnCollisionExit2D.
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    // The other collider's object and transform.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace folio
