#pragma once
// Carries whatever rides a moving platform. Each physics step, before the platforms move, it
// finds the riders again from the platform body's contacts: anything that rests on top of it
// (the contact's normal within about 37 degrees of straight down), whatever stands on those
// riders in turn, and portals placed on the platform, whichever side they touch it from. A rider
// that floats just above the top (less than 0.05 up, and over the platform) still counts, since
// a walking figure keeps a hair of air under its feet. When the platform moves:
//   - a figure (PlayerCharacterBase) moves through its own Move, which also carries a climb along;
//   - a portal moves its object (the one carrying the Portal);
//   - any other body moves its rigid body by the same step.
// A catcher on a child of another platform's object hands its moves up: the topmost catcher of
// the ancestors moves what both carry, once.
//
// A portal has no body: it is known by its collider. Riders that lost contact stay listed but are not moved; a rider
// whose body is destroyed is dropped.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"

#include <array>
#include <functional>
#include <vector>

namespace folio {

class Collider2D;
class PlayerCharacterBase;
class Rigidbody2D;

// One rider of a platform.
struct CaughtObject {
    Ref<Rigidbody2D> rigidbody;
    Ref<Collider2D> collider;
    Ref<PlayerCharacterBase> character;
    bool inContact = false;
    bool checkedThisFrame = false;
    bool m_isPortal = false;

    // Carries the rider by `movement` (world units) if it is in contact.
    void Move(Vector2 movement) const;
};

class PlatformCatcher final : public Component {
    FOLIO_TYPE(PlatformCatcher)
public:
    static constexpr int k_ContactBufferSize = 20;
    // A rider this far above the platform's top, or further, has left it (units).
    static constexpr float k_HoverBand = 0.05f;

    // The body whose contacts are examined and the platform's collider; the ones on this object
    // when unset.
    Ref<Rigidbody2D> platformRigidbody;
    Ref<Collider2D> m_Collider;
    // Which contacts count. Triggers are taken by default: a portal's trigger rides too.
    ContactFilter2D contactFilter;

    // Riders in contact, and the sum of their masses (kg).
    int CaughtObjectCount() const;
    float CaughtObjectsMass() const;
    // A rider in contact has its collider on `obj`.
    bool HasCaughtObject(const GameObject& obj) const;
    const std::vector<CaughtObject>& CaughtObjects() const { return m_CaughtObjects; }

    // Moves the child catchers' riders, then this one's (world units).
    void MoveCaughtObjects(Vector2 velocity);

    void Awake() override;
    void FixedUpdate() override;

private:
    void CheckRigidbodyContacts(Rigidbody2D& body);
    void CheckPortalContacts(Rigidbody2D& body);
    CaughtObject* Find(const Rigidbody2D* body, const Collider2D* collider);
    bool HoversOver(const CaughtObject& rider) const;

    std::vector<CaughtObject> m_CaughtObjects;
    std::array<ContactPoint2D, k_ContactBufferSize> m_ContactPoints{};
    std::array<Collider2D*, k_ContactBufferSize> m_TouchedColliders{};
    Ref<PlatformCatcher> m_ParentCatcher;
    std::vector<std::function<void(Vector2)>> m_MoveDelegate;
    int portalLayer = -1;
};

}  // namespace folio
