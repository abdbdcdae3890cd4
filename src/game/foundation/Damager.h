#pragma once
// A hit box in front of its object. While armed, each physics step it finds the colliders in
// the box (on hittableLayers; triggers only with canHitTriggers) and damages every Damageable
// among them, so a target standing in the box is hit again each step until its invulnerability
// stops it. The box is axis-aligned, scales with the object's world scale and, with
// offsetBasedOnSpriteFacing, swaps sides when the sprite's flip differs from the one it had when
// this component was created.
//
// The filter is built when the component is created: later changes to hittableLayers or
// canHitTriggers take effect on a new component only.
//
// damage and size are 0 or more: a document giving less is refused, and a value set in code is
// replaced by 0 with a warning when the component wakes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ContactFilter2D.h"

#include <array>

namespace folio {

class Collider2D;
class Damageable;
class SpriteRenderer;
class Transform;

class Damager : public Component {
    FOLIO_TYPE(Damager)
public:
    // At most this many colliders are hit per step.
    static constexpr int k_MaxHits = 10;

    // Health removed per hit.
    int damage = 1;
    // Centre of the box relative to the object's position, in the object's unscaled units.
    Vector2 offset{1.5f, 1};
    // Width and height of the box, in the object's unscaled units.
    Vector2 size{2.5f, 1};
    bool offsetBasedOnSpriteFacing = true;
    // The sprite whose flip the box follows; none keeps the box where offset puts it.
    Ref<SpriteRenderer> spriteRenderer;
    bool canHitTriggers = false;
    // Disarm after hitting a Damageable, even one its invulnerability shielded; the other targets
    // of that step are still hit.
    bool disableDamageAfterHit = false;
    // Read by the player: a hit from this damager sends it back to its respawn point.
    bool forceRespawn = false;
    // Passed on to Damageable::TakeDamage.
    bool ignoreInvincibility = false;
    LayerMask hittableLayers;

    // Before the target's TakeDamage, once per Damageable collider in the box.
    Event<Damager*, Damageable*> OnDamageableHit;
    // Once per other collider in the box.
    Event<Damager*> OnNonDamageableHit;

    void EnableDamage() { m_CanDamage = true; }
    void DisableDamage() { m_CanDamage = false; }
    bool CanDamage() const { return m_CanDamage; }
    // The last collider the box found, or null once it has been destroyed.
    Collider2D* LastHit() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    // Values set in code that a document could not give (negative damage or size, an offset
    // beyond any number) are replaced by 0, with a warning naming the object.
    void CheckSettings();
    // The box's centre offset from the object in world units, mirrored with the sprite.
    Vector2 WorldOffset(Vector2 scale) const;
    void Hit(Collider2D& collider);

    bool m_SpriteOriginallyFlipped = false;
    bool m_CanDamage = true;
    ContactFilter2D m_AttackContactFilter;
    // Filled and read within one physics step only.
    std::array<Collider2D*, k_MaxHits> m_AttackOverlapResults{};
    // The object's own transform, which lives exactly as long as the object and so outlasts
    // this component.
    Transform* m_DamagerTransform = nullptr;
    Ref<Collider2D> m_LastHit;
};

}  // namespace folio
