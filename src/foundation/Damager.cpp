/*
 * Looks in a box around its object on each physics step and passes what it finds on as hits.
 * FixedUpdate places the box, using the sprite's facing if asked, and Hit sorts each collider into
 * damageable or not. Being inside the box counts again on each step, so it is the target's
 * invulnerability that spaces out repeated damage.
 */
#include "foundation/Damager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Damageable.h"

namespace folio {

FOLIO_REGISTER(Damager) {
    type.Field("damage", &Damager::damage);
    type.Field("offset", &Damager::offset);
    type.Field("size", &Damager::size);
    type.Field("offsetBasedOnSpriteFacing", &Damager::offsetBasedOnSpriteFacing);
    type.Field("spriteRenderer", &Damager::spriteRenderer);
    type.Field("canHitTriggers", &Damager::canHitTriggers);
    type.Field("disableDamageAfterHit", &Damager::disableDamageAfterHit);
    type.Field("forceRespawn", &Damager::forceRespawn);
    type.Field("ignoreInvincibility", &Damager::ignoreInvincibility);
    type.Field("hittableLayers", &Damager::hittableLayers);
    type.Field("OnDamageableHit", &Damager::OnDamageableHit);
    type.Field("OnNonDamageableHit", &Damager::OnNonDamageableHit);
    type.Operation("EnableDamage", &Damager::EnableDamage);
    type.Operation("DisableDamage", &Damager::DisableDamage);
}

Collider2D* Damager::LastHit() const { return m_LastHit.get(); }

void Damager::Awake() {
    // The layers and the trigger setting are copied once; later changes to the fields do not reach
    // the query.
    m_AttackContactFilter.SetLayerMask(hittableLayers);
    m_AttackContactFilter.useTriggers = canHitTriggers;
    // The offset is meant for the sprite as it faces at the start, so only a flip away from that
    // mirrors it, even for a sprite that starts flipped.
    if (offsetBasedOnSpriteFacing && spriteRenderer) m_SpriteOriginallyFlipped = spriteRenderer->flipX;
    m_DamagerTransform = transform();
}

Vector2 Damager::WorldOffset(Vector2 scale) const {
    const bool mirrored =
        offsetBasedOnSpriteFacing && spriteRenderer && spriteRenderer->flipX != m_SpriteOriginallyFlipped;
    return {(mirrored ? -offset.x : offset.x) * scale.x, offset.y * scale.y};
}

void Damager::FixedUpdate() {
    if (!m_CanDamage) return;
    const Vector2 scale(m_DamagerTransform->lossyScale());
    const Vector2 extent{size.x * scale.x, size.y * scale.y};
    // The corner of the box: at (10,0), with offset (1,0), size (2,1) and scale 1, it spans
    // (10,-0.5) to (12,0.5). Mirrored, the centre moves from 11 to 9.
    const Vector2 pointA = Vector2(m_DamagerTransform->position()) + WorldOffset(scale) - extent * 0.5f;
    const int count = Physics2D::OverlapArea(pointA, pointA + extent, m_AttackContactFilter,
                                             m_AttackOverlapResults.data(), k_MaxHits);
    // Only the first `count` slots belong to this step; the rest may hold older results.
    for (int i = 0; i < count; ++i) Hit(*m_AttackOverlapResults[i]);
}

void Damager::Hit(Collider2D& collider) {
    // Stored before the events, so that their listeners can ask LastHit what was struck.
    m_LastHit = &collider;
    Damageable* damageable = collider.GetComponent<Damageable>();
    if (!damageable) {
        OnNonDamageableHit.Invoke(this);
        return;
    }
    // Fires before the damage is dealt, so listeners still see the health from before the hit, and
    // it fires even if TakeDamage then turns the hit down.
    OnDamageableHit.Invoke(this, damageable);
    damageable->TakeDamage(*this, ignoreInvincibility);
    if (disableDamageAfterHit) DisableDamage();
}

}  // namespace folio
