/*
 * Links a projectile to its pool entry through a weak pointer, locked for each return, so the link
 * by itself does not keep the entry alive.
 */
#include "foundation/Bullet.h"

#include "engine/core/Reflection.h"
#include "foundation/BulletPool.h"

namespace folio {

FOLIO_REGISTER(Bullet) { type.Operation("ReturnToPool", &Bullet::ReturnToPool); }

void Bullet::SetPoolLink(std::weak_ptr<BulletObject> entry, Ref<GameObject> mainCamera) {
    m_bulletPoolObject = std::move(entry);
    m_mainCamera = std::move(mainCamera);
}

void Bullet::ReturnToPool() {
    if (std::shared_ptr<BulletObject> entry = m_bulletPoolObject.lock()) entry->ReturnToPool();
}

}  // namespace folio
