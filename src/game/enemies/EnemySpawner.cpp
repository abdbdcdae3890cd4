/*
 * Runs a loop in which each death can lead to a replacement. Enemy hooks its object's death event
 * and has the spawner run the removal wait; the return reaches Push, which lowers the living count
 * and starts the timer that spawns again. The total counts spawns against the limit and is the one
 * value saved and loaded. Spawn touches neither counter, so its callers must update both.
 */
#include "enemies/EnemySpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/Damageable.h"
#include "foundation/Damager.h"
#include "foundation/PersistentDataManager.h"
#include "foundation/RandomAudioPlayer.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(EnemySpawner) {
    type.Field("template", &EnemySpawner::m_template);
    type.Field("initialPoolCount", &EnemySpawner::m_initialPoolCount);
    type.Field("totalEnemiesToBeSpawned", &EnemySpawner::totalEnemiesToBeSpawned);
    type.Field("concurrentEnemiesToBeSpawned", &EnemySpawner::concurrentEnemiesToBeSpawned);
    type.Field("spawnArea", &EnemySpawner::spawnArea);
    type.Field("spawnDelay", &EnemySpawner::spawnDelay);
    type.Field("removalDelay", &EnemySpawner::removalDelay);
    type.Field("dataSettings", &EnemySpawner::dataSettings);
    type.Field("arrivalAudio", &EnemySpawner::arrivalAudio);
    type.Property<int>(
        "totalSpawned", [](const EnemySpawner& s) { return s.m_TotalSpawnedEnemyCount; },
        [](EnemySpawner&, int) { throw FieldError{"totalSpawned is read-only"}; });
    type.Property<int>(
        "currentSpawned", [](const EnemySpawner& s) { return s.m_CurrentSpawnedEnemyCount; },
        [](EnemySpawner&, int) { throw FieldError{"currentSpawned is read-only"}; });
}

void Enemy::SetReferences() {
    GameObject* go = instance.get();
    if (!go) return;
    damageable = go->GetComponent<Damageable>();
    enemyBehaviour = go->GetComponent<EnemyBehaviour>();
    if (Damageable* health = damageable.get()) {
        // The listener holds the entry weakly: the event does not keep it alive, and a death after
        // the entry is gone does nothing.
        std::weak_ptr<Enemy> self = weak_from_this();
        health->OnDie.AddListener([self](Damager* d, Damageable* h) {
            if (std::shared_ptr<Enemy> entry = self.lock()) entry->ReturnToPoolEvent(d, h);
        });
    }
    // Copied here, so a later change of removalDelay does not reach this entry until SetReferences
    // runs again.
    if (EnemySpawner* spawner = objectPool.get()) m_RemoveWait = spawner->removalDelay;
}

void Enemy::WakeUp(const Vector2& position) {
    GameObject* go = instance.get();
    if (!go) return;
    EnemyBehaviour* behaviour = enemyBehaviour.get();
    // Speed and position are set before activation, so a reused enemy does not appear where it
    // died or carry on with its old motion.
    if (behaviour) behaviour->SetMoveVector(Vector2::zero());
    go->transform()->SetPosition(Vector3{position.x, position.y, 0});
    go->SetActive(true);
    if (Damageable* health = damageable.get()) {
        health->SetHealth(health->startingHealth);
        health->DisableInvulnerability();
    }
    if (!behaviour) return;
    // DisableDamage may have left the contact hit box off in the last life.
    if (Damager* contact = behaviour->contactDamager.get()) contact->EnableDamage();
    behaviour->BindStateCallbacks();
    behaviour->EndAttack();
}

void Enemy::Sleep() {
    if (GameObject* go = instance.get()) go->SetActive(false);
    if (Damageable* health = damageable.get()) health->EnableInvulnerability(false);
}

void Enemy::ReturnToPoolEvent(Damager*, Damageable*) {
    if (EnemySpawner* spawner = objectPool.get()) spawner->StartCoroutine(ReturnToPoolAfterDelay());
}

Routine Enemy::ReturnToPoolAfterDelay() {
    co_await WaitForSeconds(m_RemoveWait);
    ReturnToPool();
}

void EnemySpawner::OnEnable() { PersistentDataManager::RegisterPersister(*this); }

void EnemySpawner::OnDisable() {
    if (!PersistentDataManager::quitting()) PersistentDataManager::UnregisterPersister(*this);
}

void EnemySpawner::Start() {
    ObjectPool::Start();
    StartCoroutine(FirstSpawn());
}

Routine EnemySpawner::FirstSpawn() {
    co_await NextFrame{};
    // With a limit of 3, 2 already counted and 2 allowed at once, n is min(1, 2) = 1; the total
    // then becomes 4, which still keeps SpawnTimer from spawning.
    const int n = std::min(totalEnemiesToBeSpawned - m_TotalSpawnedEnemyCount, concurrentEnemiesToBeSpawned);
    for (int i = 0; i < n; ++i) Spawn();
    // Counted as a full wave even when fewer remained: the total reaches its limit either way.
    m_TotalSpawnedEnemyCount += concurrentEnemiesToBeSpawned;
    // A total of 4 against a limit of 3 gives n = -1: the loop spawned nobody, so the living count
    // must be 0.
    m_CurrentSpawnedEnemyCount = std::max(n, 0);
}

Vector2 EnemySpawner::SpawnPosition() const {
    // A spawnArea of 4 gives offsets from -2 to 2; a rotated spawner tilts the line.
    const float r = Random::Range(-0.5f * spawnArea, 0.5f * spawnArea);
    return Vector2(transform()->position() + transform()->right() * r);
}

void EnemySpawner::Spawn() {
    Pop(SpawnPosition());
    if (RandomAudioPlayer* audio = arrivalAudio.get()) audio->PlayRandomSound(nullptr);
}

void EnemySpawner::Push(Enemy& enemy) {
    enemy.inPool = true;
    // Must drop before the timer starts: at a full count the loop's condition fails and no
    // replacement would come.
    --m_CurrentSpawnedEnemyCount;
    enemy.Sleep();
    StartSpawnTimer();
}

void EnemySpawner::StartSpawnTimer() {
    // A return during a running wait needs no second timer, as the loop tests the counts again
    // after each spawn.
    if (!m_SpawnTimerRoutine.IsRunning()) m_SpawnTimerRoutine = StartCoroutine(SpawnTimer());
}

Routine EnemySpawner::SpawnTimer() {
    while (m_CurrentSpawnedEnemyCount < concurrentEnemiesToBeSpawned &&
           m_TotalSpawnedEnemyCount < totalEnemiesToBeSpawned) {
        co_await WaitForSeconds(spawnDelay);
        Spawn();
        ++m_CurrentSpawnedEnemyCount;
        ++m_TotalSpawnedEnemyCount;
    }
}

void EnemySpawner::SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) {
    dataSettings.dataTag = std::string(dataTag);
    dataSettings.persistenceType = persistenceType;
}

std::unique_ptr<Data<>> EnemySpawner::SaveData() { return std::make_unique<Data<int>>(m_TotalSpawnedEnemyCount); }

void EnemySpawner::LoadData(const Data<>& data) {
    if (const auto* count = dynamic_cast<const Data<int>*>(&data)) m_TotalSpawnedEnemyCount = count->value;
}

}  // namespace folio
