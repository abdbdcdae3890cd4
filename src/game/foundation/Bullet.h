#pragma once
// Base of the behaviour of a pooled projectile. The pool entry that wraps the projectile's
// object links itself and the scene's camera in once, when the entry is made; the projectile
// hands itself back through ReturnToPool (bound to its damage and timeout events in data).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <memory>

namespace folio {

class BulletObject;

class Bullet : public Component {
    FOLIO_TYPE(Bullet)
public:
    // `entry` is the pool entry of this projectile's object; `mainCamera` the object tagged
    // "MainCamera" when the entry was made, or null.
    void SetPoolLink(std::weak_ptr<BulletObject> entry, Ref<GameObject> mainCamera);

    // Puts the projectile back into its pool (asleep, inactive); nothing once the pool is gone
    // or for a projectile that no pool made.
    void ReturnToPool();

    // The entry; expired once the pool is gone.
    const std::weak_ptr<BulletObject>& bulletPoolObject() const { return m_bulletPoolObject; }
    GameObject* mainCamera() const { return m_mainCamera.get(); }

private:
    std::weak_ptr<BulletObject> m_bulletPoolObject;
    Ref<GameObject> m_mainCamera;
};

}  // namespace folio
