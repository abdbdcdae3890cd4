#include "enemies/SpitProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "foundation/Damageable.h"
#include "foundation/Damager.h"
#include "portals/Portable.h"

namespace folio {

FOLIO_REGISTER(SpitProjectile) { type.Base<Bullet>(); }

void SpitProjectile::Awake() {
    m_Sting = GetComponentInChildren<Damager>(true);
    if (Damager* damager = m_Sting.get()) {
        damager->OnDamageableHit.AddListener([self = Ref<SpitProjectile>(this)](Damager*, Damageable*) {
            if (SpitProjectile* p = self.get()) p->ReturnToPool();
        });
    }
}

void SpitProjectile::OnEnable() {
    if (Damager* damager = m_Sting.get()) damager->EnableDamage();
    // Each flight starts with no portal to ignore.
    if (auto* portable = GetComponent<Portable>()) portable->exitPortal = Portable::ExitPortal::None;
    Invoke("ReturnToPool", k_LifeTime);
}

void SpitProjectile::OnDisable() { CancelInvoke("ReturnToPool"); }

void SpitProjectile::OnCollisionEnter2D(const Collision2D& collision) {
    // A glob that reaches a figure within one step touches it before its sting looks again:
    // the touch is the sting's hit.
    Damager* sting = m_Sting.get();
    GameObject* other = collision.gameObject();
    if (sting && sting->CanDamage() && other && sting->hittableLayers.Contains(other->layer())) {
        if (auto* target = collision.collider->GetComponent<Damageable>()) {
            sting->OnDamageableHit.Invoke(sting, target);
            target->TakeDamage(*sting, sting->ignoreInvincibility);
        }
    }
    ReturnToPool();
}

}  // namespace folio
