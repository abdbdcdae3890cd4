/*
 * Strikes what overlaps a box placed relative to the object, once per physics step while damage is
 * enabled. FixedUpdate scales and mirrors the box, collects the colliders in it and passes them
 * one by one to Hit, which raises an event and calls TakeDamage on a Damageable. Lasting contact
 * is a new hit in each step, so the target's invulnerability or disableDamageAfterHit has to limit
 * repeated damage.
 */
#include "foundation/Damager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/CheckedField.h"
#include "foundation/Damageable.h"

#include <cmath>
#include <string>

namespace folio {

namespace {
// What a document may not give, as the loader's message after the field's place; empty when
// the value fits. The component's own check when it wakes catches the same in values set in code.
std::string DamageFault(int damage) {
    return damage < 0 ? "must be 0 or more, not " + std::to_string(damage) : std::string();
}
std::string OffsetFault(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) ? std::string() : "must be a finite offset";
}
std::string SizeFault(Vector2 v) {
    // A size of 0 fits but a negative one does not, unlike offset, which may point to either side.
    return std::isfinite(v.x) && std::isfinite(v.y) && v.x >= 0 && v.y >= 0
               ? std::string()
               : "must be 0 or more across and up, not " + nlohmann::json::array({v.x, v.y}).dump();
}

}  // namespace

FOLIO_REGISTER(Damager) {
    type.Property<int>(
        "damage", [](const Damager& d) { return d.damage; }, CheckedSetter(&Damager::damage, DamageFault));
    type.Property<Vector2>(
        "offset", [](const Damager& d) { return d.offset; }, CheckedSetter(&Damager::offset, OffsetFault));
    type.Property<Vector2>(
        "size", [](const Damager& d) { return d.size; }, CheckedSetter(&Damager::size, SizeFault));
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

void Damager::CheckSettings() {
    auto warn = [this](const char* field, const std::string& fault, const char* used) {
        Debug::LogWarning("Damager on '" + name() + "': " + field + " " + fault + "; " + used + " is used");
    };
    if (std::string fault = DamageFault(damage); !fault.empty()) {
        warn("damage", fault, "0");
        damage = 0;
    }
    if (std::string fault = OffsetFault(offset); !fault.empty()) {
        warn("offset", fault, "(0, 0)");
        offset = Vector2::zero();
    }
    if (std::string fault = SizeFault(size); !fault.empty()) {
        warn("size", fault, "(0, 0)");
        size = Vector2::zero();
    }
}

void Damager::Awake() {
    CheckSettings();
    // The query filter is filled here from the layers and trigger setting at the moment of waking.
    m_AttackContactFilter.SetLayerMask(hittableLayers);
    m_AttackContactFilter.useTriggers = canHitTriggers;
    // The flip on waking is the reference: the offset is mirrored when the flip differs from it,
    // not whenever flipX is set.
    if (offsetBasedOnSpriteFacing && spriteRenderer) m_SpriteOriginallyFlipped = spriteRenderer->flipX;
    m_DamagerTransform = transform();
}

Vector2 Damager::WorldOffset(Vector2 scale) const {
    const bool mirrored =
        offsetBasedOnSpriteFacing && spriteRenderer && spriteRenderer->flipX != m_SpriteOriginallyFlipped;
    // Only x is mirrored: offset (1.5, 1) at scale (1, 1) becomes (-1.5, 1) once the sprite turns.
    return {(mirrored ? -offset.x : offset.x) * scale.x, offset.y * scale.y};
}

void Damager::FixedUpdate() {
    if (!m_CanDamage) return;
    const Vector2 scale(m_DamagerTransform->lossyScale());
    const Vector2 extent{size.x * scale.x, size.y * scale.y};
    // The offset leads to the box's centre, so half the extent is taken off to get a corner. At
    // (10, 0) with scale (1, 1), offset (1.5, 1) and size (2, 1), the box runs from (10.5, 0.5) to
    // (12.5, 1.5).
    const Vector2 pointA = Vector2(m_DamagerTransform->position()) + WorldOffset(scale) - extent * 0.5f;
    const int count = Physics2D::OverlapArea(pointA, pointA + extent, m_AttackContactFilter,
                                             m_AttackOverlapResults.data(), k_MaxHits);
    for (int i = 0; i < count; ++i) Hit(*m_AttackOverlapResults[i]);
}

void Damager::Hit(Collider2D& collider) {
    // Stored before the events, so listeners can ask LastHit for the collider.
    m_LastHit = &collider;
    Damageable* damageable = collider.GetComponent<Damageable>();
    if (!damageable) {
        OnNonDamageableHit.Invoke(this);
        // Leaving here means that only hitting a Damageable triggers disableDamageAfterHit.
        return;
    }
    // Raised before TakeDamage decides, so it also comes for a hit that the target then ignores.
    OnDamageableHit.Invoke(this, damageable);
    damageable->TakeDamage(*this, ignoreInvincibility);
    if (disableDamageAfterHit) DisableDamage();
}

}  // namespace folio
