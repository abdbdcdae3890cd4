/*
 * Finds what rests on a platform, directly or stacked on other riders, and moves it by the
 * displacement the platform hands over. FixedUpdate sets the inContact flags afresh from the
 * platform's contacts and then from the riders' own, and MoveCaughtObjects relies on them, so it
 * has to run after FixedUpdate in a step. Entries stay in m_CaughtObjects when contact ends, which
 * is why counting, weighing and moving test inContact. A catcher below another one in the
 * hierarchy also follows that one's moves through m_MoveDelegate.
 */
#include "gravity/PlatformCatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerCharacterBase.h"
#include "portals/Portal.h"

#include <algorithm>

namespace folio {

// Catchers find this step's riders before the platforms move them (see MovingPlatform).
inline constexpr int k_PlatformCatcherOrder = UpdateOrders::k_Default - 20;
// A contact counts as resting on top when its normal (out of the rider, into the platform) is
// this close to straight down (cosine).
inline constexpr float k_OnTopCosine = 0.8f;

FOLIO_REGISTER(PlatformCatcher) {
    type.UpdateOrder(k_PlatformCatcherOrder);
    type.Field("platformRigidbody", &PlatformCatcher::platformRigidbody);
    type.Field("collider", &PlatformCatcher::m_Collider);
    type.Property<int>(
        "CaughtObjectCount", [](const PlatformCatcher& c) { return c.CaughtObjectCount(); },
        [](PlatformCatcher&, int) { throw FieldError{"CaughtObjectCount is read-only"}; });
}

namespace {

// The object a portal rider moves: the one carrying the Portal, at or above the collider (the
// collider's own without one).
Transform* PortalObjectOf(const Collider2D& collider) {
    for (Transform* t = collider.transform(); t; t = t->parent())
        if (t->GetComponent<Portal>()) return t;
    return collider.transform();
}

}  // namespace

// A figure goes through its own Move although it has a body too; a portal is moved by its
// transform, since it may have no body.
void CaughtObject::Move(Vector2 movement) const {
    if (!inContact) return;
    if (PlayerCharacterBase* figure = character.get()) {
        figure->Move(movement);
    } else if (m_isPortal) {
        if (const Collider2D* c = collider.get())
            if (Transform* portal = PortalObjectOf(*c)) portal->SetPosition(portal->position() + Vector3(movement));
    } else if (Rigidbody2D* body = rigidbody.get()) {
        body->MovePosition(body->position() + movement);
    }
}

void PlatformCatcher::Awake() {
    if (!platformRigidbody) platformRigidbody = GetComponent<Rigidbody2D>();
    if (!m_Collider) m_Collider = GetComponent<Collider2D>();
    contactFilter.useTriggers = true;
    m_CaughtObjects.reserve(128);
    // The walk goes on to the root, so the topmost catcher wins, not the nearest. In a chain of
    // three, the lower two both hook onto the top one and are called once each when it moves.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* catcher = t->GetComponent<PlatformCatcher>()) m_ParentCatcher = catcher;
    if (PlatformCatcher* parent = m_ParentCatcher.get())
        parent->m_MoveDelegate.emplace_back([self = Ref<PlatformCatcher>(this)](Vector2 velocity) {
            if (PlatformCatcher* child = self.get()) child->MoveCaughtObjects(velocity);
        });
    portalLayer = Layers::NameToLayer("Portal");
}

int PlatformCatcher::CaughtObjectCount() const {
    return static_cast<int>(std::count_if(m_CaughtObjects.begin(), m_CaughtObjects.end(),
                                          [](const CaughtObject& r) { return r.inContact; }));
}

float PlatformCatcher::CaughtObjectsMass() const {
    float mass = 0;
    for (const CaughtObject& r : m_CaughtObjects)
        if (const Rigidbody2D* body = r.rigidbody.get(); body && r.inContact) mass += body->mass();
    return mass;
}

// Compares the object of the recorded collider, so an object that holds just the rider's body,
// with that collider on a child, does not match.
bool PlatformCatcher::HasCaughtObject(const GameObject& obj) const {
    return std::any_of(m_CaughtObjects.begin(), m_CaughtObjects.end(), [&obj](const CaughtObject& r) {
        const Collider2D* c = r.collider.get();
        return r.inContact && c && c->gameObject() == &obj;
    });
}

// Matching by body first gives a rider with several colliders a single entry, so it is moved and
// weighed once.
CaughtObject* PlatformCatcher::Find(const Rigidbody2D* body, const Collider2D* collider) {
    for (CaughtObject& r : m_CaughtObjects)
        if (body ? r.rigidbody.get() == body : r.collider.get() == collider) return &r;
    return nullptr;
}

void PlatformCatcher::CheckRigidbodyContacts(Rigidbody2D& body) {
    const int n = body.GetContacts(contactFilter, m_ContactPoints.data(), k_ContactBufferSize);
    for (int i = 0; i < n; ++i) {
        const ContactPoint2D& contact = m_ContactPoints[static_cast<size_t>(i)];
        const bool otherSide = contact.rigidbody == &body;
        Rigidbody2D* other = otherSide ? contact.otherRigidbody : contact.rigidbody;
        Collider2D* otherCollider = otherSide ? contact.otherCollider : contact.collider;
        // Seen from the other side the normal points the other way.
        const Vector2 normal = otherSide ? -contact.normal : contact.normal;
        if (!otherCollider) continue;
        // A portal has no body of its own; it rides by its collider.
        const bool isPortal = otherCollider->gameObject()->layer() == portalLayer;
        if (!other && !isPortal) continue;
        // Looked up before the tests below, so any touch keeps a known rider, even a sideways one,
        // and a new rider's second contact point finds the entry made by its first.
        if (CaughtObject* rider = Find(other, otherCollider)) {
            rider->inContact = true;
            continue;
        }
        // A rider's contacts include the platform under it, which must not become its own rider.
        if (other && (other->bodyType() == RigidbodyType2D::Static || other == platformRigidbody.get())) continue;
        // A cosine of 0.8 allows about 37 degrees of tilt: normal (0.5, -0.87) gives 0.87 and
        // rides, (0.71, -0.71) gives 0.71 and does not.
        if (!isPortal && Vector2::Dot(normal, Vector2::down()) <= k_OnTopCosine) continue;
        CaughtObject rider;
        rider.rigidbody = other;
        rider.collider = otherCollider;
        if (other) rider.character = other->GetComponent<PlayerCharacterBase>();
        rider.inContact = true;
        rider.m_isPortal = isPortal;
        m_CaughtObjects.push_back(std::move(rider));
    }
}

// A portal's collider is a trigger, and a trigger's touch has no contact points: portals are
// found among the colliders the body touches.
void PlatformCatcher::CheckPortalContacts(Rigidbody2D& body) {
    const int n = body.GetContacts(contactFilter, m_TouchedColliders.data(), k_ContactBufferSize);
    for (int i = 0; i < n; ++i) {
        Collider2D* collider = m_TouchedColliders[static_cast<size_t>(i)];
        if (!collider || !collider->isTrigger() || collider->gameObject()->layer() != portalLayer) continue;
        Rigidbody2D* body = collider->attachedRigidbody();
        if (CaughtObject* rider = Find(body, collider)) {
            rider->inContact = true;
            continue;
        }
        CaughtObject rider;
        rider.rigidbody = body;
        rider.collider = collider;
        rider.inContact = true;
        rider.m_isPortal = true;
        m_CaughtObjects.push_back(std::move(rider));
    }
}

// Keeps a known rider that has lifted slightly off the top. The two must overlap in x, and the gap
// must lie strictly between 0 and k_HoverBand: a top at y = 1 and a rider's bottom at 1.01 leave a
// gap of 0.01.
bool PlatformCatcher::HoversOver(const CaughtObject& rider) const {
    const Collider2D* mine = m_Collider.get();
    const Collider2D* theirs = rider.collider.get();
    if (!mine || !theirs) return false;
    const Bounds platform = mine->bounds(), body = theirs->bounds();
    const float gap = body.min().y - platform.max().y;
    return body.max().x > platform.min().x && body.min().x < platform.max().x && gap > 0 && gap < k_HoverBand;
}

void PlatformCatcher::FixedUpdate() {
    // A portal is kept by its collider; testing its body would drop a portal without one on every
    // step.
    std::erase_if(m_CaughtObjects, [](const CaughtObject& r) { return r.m_isPortal ? !r.collider : !r.rigidbody; });
    for (CaughtObject& r : m_CaughtObjects) r.inContact = r.checkedThisFrame = false;
    Rigidbody2D* platform = platformRigidbody.get();
    if (!platform) return;
    CheckRigidbodyContacts(*platform);
    CheckPortalContacts(*platform);
    // Spreads contact up a stack until a pass checks nobody new. With crate B on crate A, the
    // platform's contacts give A, checking A appends B, and the same pass goes on to B; the second
    // pass finds both checked and ends the loop.
    for (bool again = true; again;) {
        again = false;
        // By index: a rider's contacts can add riders (what is stacked on it).
        for (size_t i = 0; i < m_CaughtObjects.size(); ++i) {
            CaughtObject& rider = m_CaughtObjects[i];
            if (rider.inContact && !rider.checkedThisFrame) {
                rider.checkedThisFrame = true;
                again = true;
                // This has to be the last use of `rider`: the search can grow m_CaughtObjects and
                // move its storage, which would leave the reference dangling.
                if (Rigidbody2D* body = rider.rigidbody.get()) CheckRigidbodyContacts(*body);
            } else if (!rider.inContact && HoversOver(rider)) {
                rider.inContact = rider.checkedThisFrame = true;
            }
        }
    }
}

void PlatformCatcher::MoveCaughtObjects(Vector2 velocity) {
    for (const auto& moveChild : m_MoveDelegate) moveChild(velocity);
    const PlatformCatcher* parent = m_ParentCatcher.get();
    for (const CaughtObject& rider : m_CaughtObjects) {
        // A rider that the parent lists too is left to the parent. Otherwise one move of the
        // parent would carry it twice, once through this child and once directly.
        if (parent && std::any_of(parent->m_CaughtObjects.begin(), parent->m_CaughtObjects.end(),
                                  [&rider](const CaughtObject& p) {
                                      return p.rigidbody == rider.rigidbody && p.collider == rider.collider;
                                  }))
            continue;
        rider.Move(velocity);
    }
}

}  // namespace folio
