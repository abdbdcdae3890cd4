/*
 * Keeps one shared pool per projectile template and gives the generic ObjectPool its projectile
 * hooks. GetObjectPool finds a pool in a static map or builds and registers it; a pool that
 * already has its template when it wakes enters the same map if the template has none there.
 * SetReferences has to run before a projectile can hand itself back.
 */
#include "foundation/BulletPool.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/Bullet.h"

namespace folio {

FOLIO_REGISTER(BulletPool) {
    type.Field("template", &BulletPool::m_template);
    type.Field("initialPoolCount", &BulletPool::m_initialPoolCount);
}

void BulletObject::SetReferences() {
    GameObject* go = instance.get();
    if (!go) return;
    transform = go->transform();
    bullet = go->GetComponent<Bullet>();
    // weak_from_this yields a usable link only if a shared_ptr already owns this entry.
    if (Bullet* b = bullet.get()) b->SetPoolLink(weak_from_this(), GameObject::FindWithTag("MainCamera"));
}

void BulletObject::WakeUp(const Vector2& position) {
    GameObject* go = instance.get();
    if (!go) return;
    // Placed before activation, so code that runs on activation sees the new position.
    go->transform()->SetPosition(Vector3(position.x, position.y, 0.0f));
    go->SetActive(true);
}

void BulletObject::Sleep() {
    if (GameObject* go = instance.get()) go->SetActive(false);
}

std::map<const Template*, Ref<BulletPool>>& BulletPool::Registry() {
    static std::map<const Template*, Ref<BulletPool>> s_PoolInstances;
    return s_PoolInstances;
}

BulletPool* BulletPool::GetObjectPool(const TemplateHandle& source, int initialPoolCount) {
    if (!source) {
        Debug::LogError("BulletPool: no projectile template given");
        return nullptr;
    }
    auto& registry = Registry();
    // A null reference under a known template counts as no pool, and a new one replaces it.
    if (auto it = registry.find(source.get()); it != registry.end() && it->second) return it->second.get();

    GameObject* go = GameObject::Create(source->name() + "_Pool");
    auto* pool = go->AddComponent<BulletPool>();
    pool->SetPoolTemplate(source);
    pool->SetInitialPoolCount(initialPoolCount);
    // Registered by hand, since Awake skips a pool that has no template yet.
    registry[source.get()] = pool;
    return pool;
}

void BulletPool::Awake() {
    if (!m_template) return;
    auto& registry = Registry();
    auto it = registry.find(m_template.get());
    if (it == registry.end() || !it->second) registry[m_template.get()] = this;
}

void BulletPool::OnDestroy() {
    if (!m_template) return;
    auto& registry = Registry();
    // Only its own registration: a second pool of the same template never registered.
    if (auto it = registry.find(m_template.get()); it != registry.end() && it->second == this) registry.erase(it);
}

}  // namespace folio
