/*
 * Turns a bullet's collision into a placement request to PortalHolder and then gives the bullet
 * back. Enabling the bullet starts its timeout and disabling it cancels that; the timeout and a
 * collision both end in DestroyBullet.
 */
#include "portals/PortalBullet.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collision2D.h"
#include "portals/PortalHolder.h"
#include "world/MultiTags.h"

namespace folio {

FOLIO_REGISTER(PortalBullet) {
    type.Base<Portable>();
    type.Field("isMainPortal", &PortalBullet::isMainPortal);
    type.Field("bulletPool", &PortalBullet::bulletPool);
    type.Operation("DestroyBullet", &PortalBullet::DestroyBullet);
}

void PortalBullet::Awake() { playerLayer = Layers::NameToLayer("Player"); }

void PortalBullet::OnEnable() { Invoke("DestroyBullet", k_LifeTime); }

// A returned bullet may be fired again before the old timeout is due; that timeout must not
// cut the new flight short.
void PortalBullet::OnDisable() { CancelInvoke("DestroyBullet"); }

// The player layer and "NoPortals" refuse both kinds, while the other two tags bar one kind each:
// a "NoMainPortals" wall stops a main bullet at the second test, but a secondary bullet skips that
// test.
bool PortalBullet::AcceptsPortal(const GameObject& surface, bool isMainPortal, int playerLayer) {
    using MultiTagsHelperMethods::HasTag;
    if (surface.layer() == playerLayer || HasTag(&surface, "NoPortals")) return false;
    if (isMainPortal && HasTag(&surface, "NoMainPortals")) return false;
    return isMainPortal || !HasTag(&surface, "NoSecondaryPortals");
}

void PortalBullet::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject* other = collision.gameObject();
    // GetContact takes the last index, which would be -1 without contacts.
    if (other && AcceptsPortal(*other, isMainPortal, playerLayer) && collision.contactCount() > 0) {
        const ContactPoint2D& contact = collision.GetContact(collision.contactCount() - 1);
        if (PortalHolder* holder = PortalHolder::Instance())
            holder->SpawnPortal(contact.point, contact.normal, isMainPortal);
        else Debug::LogWarning("A portal bullet struck a wall, but the level has no PortalHolder");
    }
    // SpawnPortal's result is not looked at, so a refused placement uses up the bullet too.
    DestroyBullet();
}

void PortalBullet::DestroyBullet() {
    Component* owner = bulletPool.get();
    const TypeInfo* type = owner ? owner->typeInfo() : nullptr;
    // The pool is reached by operation name, so its concrete type need not be known here; an owner
    // lacking the operation falls through to plain deactivation.
    if (type && type->FindOperation("DestroyBullet")) {
        TypeRegistry::Call(*owner, "DestroyBullet", static_cast<Object*>(gameObject()));
        return;
    }
    gameObject()->SetActive(false);
}

}  // namespace folio
