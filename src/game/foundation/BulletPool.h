#pragma once
// Pools of projectiles, one per projectile template, found through a registry keyed by the
// template. Entries wake up at a 2D position (z = 0).

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ObjectPool.h"

#include <map>

namespace folio {

class Bullet;
class BulletPool;

// One pooled projectile.
class BulletObject : public PoolObject<BulletPool, BulletObject, Vector2> {
public:
    Ref<Transform> transform;
    // The projectile behaviour of the object, or null when its template has none.
    Ref<Bullet> bullet;

    // Fetches the transform and the projectile behaviour, and links the behaviour back to this
    // entry and the scene's camera (the object tagged "MainCamera").
    void SetReferences() override;
    // Places the object at `position` (z = 0) and activates it.
    void WakeUp(const Vector2& position) override;
    // Deactivates the object.
    void Sleep() override;
};

class BulletPool : public ObjectPool<BulletPool, BulletObject, Vector2> {
    FOLIO_TYPE(BulletPool)
public:
    // The pool of `source`: the registered one, or a new object named source's name + "_Pool"
    // (in the active scene) with a pool of `initialPoolCount` entries, made before its first
    // frame. Null, with a logged error, for a null template. The pointer is valid until the
    // pool's object is destroyed; keep it across frames as a Ref.
    static BulletPool* GetObjectPool(const TemplateHandle& source, int initialPoolCount);

    // Registers this pool under its template when it has one and the template has no pool yet.
    void Awake() override;
    // Leaves the registry.
    void OnDestroy() override;

private:
    // Keyed by the template's address; the pool holds the template, so the key stays unique
    // while registered.
    static std::map<const Template*, Ref<BulletPool>>& Registry();
};

}  // namespace folio
