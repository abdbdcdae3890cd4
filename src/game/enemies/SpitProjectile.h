#pragma once
// The spitter's pooled projectile: a glob on a ballistic arc that hurts what its Damager box
// touches (Juno, and other enemies too, so a glob sent back through a portal can fell them) and
// goes back to its pool when it hits anything solid, when its Damager has struck, or after
// k_LifeTime seconds. It passes portals as crates do, keeping its speed along the exit (its
// object carries a Portable and the "Portable" tag).

#include "engine/core/TypeRegistry.h"
#include "foundation/Bullet.h"

namespace folio {

class Damager;

class SpitProjectile : public Bullet {
    FOLIO_TYPE(SpitProjectile)
public:
    static constexpr float k_LifeTime = 5.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    Ref<Damager> m_Sting;
};

}  // namespace folio
