#pragma once
// The bullet of the portal gun: a Portable on the "Bullet" layer with a rigid body and a solid
// collider. Striking a surface places its portal there through the PortalHolder, unless the
// surface is Juno herself or refuses it by multi-tag ("NoPortals", "NoMainPortals",
// "NoSecondaryPortals"); either way the bullet then goes back to its pool. A bullet in flight
// lives at most k_LifeTime seconds.
//
// The pool belongs to the figure that fired the bullet: `bulletPool` is a component offering
// the bindable operation DestroyBullet(object), which takes the bullet back. A bullet without
// such an owner simply deactivates itself.

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "portals/Portable.h"

namespace folio {

class PortalBullet : public Portable {
    FOLIO_TYPE(PortalBullet)
public:
    // Seconds from being fired to returning unspent.
    static constexpr float k_LifeTime = 10.0f;

    // Which portal this bullet places; set each time it is fired.
    bool isMainPortal = false;
    int playerLayer = -1;
    Ref<Component> bulletPool;

    // True when a bullet of this kind may place its portal on `surface`.
    static bool AcceptsPortal(const GameObject& surface, bool isMainPortal, int playerLayer);

    void DestroyBullet();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace folio
