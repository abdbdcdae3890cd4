#pragma once
// Enemies that come back. A spawner keeps `concurrentEnemiesToBeSpawned` enemies alive at once
// from its own pool, replaces each dead one `removalDelay` + `spawnDelay` seconds after it died,
// and stops once `totalEnemiesToBeSpawned` have been spawned. The count spawned survives scene
// reloads through the PersistentDataManager (record Data<int>), so a restarted page does not
// hand out the same enemies again.
//
// Spawns land on a line `spawnArea` wide through the spawner along its right axis. One timer
// routine per spawner makes the replacements, `spawnDelay` apart; it ends by itself at either
// limit and is started again by the next return to the pool.
//
// The first enemies arrive one frame after the spawner starts: a reload hands the persisted
// count over in the frame the page's objects start, and it must be known before anyone spawns.

#include "enemies/EnemyBehaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/DataPersister.h"
#include "foundation/ObjectPool.h"

namespace folio {

class Damageable;
class Damager;
class EnemySpawner;
class RandomAudioPlayer;

// One pooled enemy: wakes up at a spawn point with full health, goes back to the pool
// `removalDelay` seconds after it died.
class Enemy : public PoolObject<EnemySpawner, Enemy, Vector2> {
public:
    Ref<Damageable> damageable;
    Ref<EnemyBehaviour> enemyBehaviour;

    void SetReferences() override;
    void WakeUp(const Vector2& position) override;
    void Sleep() override;
    // Listens to the enemy's death; the wait runs on the spawner, which outlives the enemy's
    // own object going inactive at the end of its death.
    void ReturnToPoolEvent(Damager* damager, Damageable* health);
    Routine ReturnToPoolAfterDelay();

private:
    float m_RemoveWait = 0;
};

class EnemySpawner : public ObjectPool<EnemySpawner, Enemy, Vector2>, public IDataPersister {
    FOLIO_TYPE(EnemySpawner)
public:
    int totalEnemiesToBeSpawned = 3;
    int concurrentEnemiesToBeSpawned = 1;
    // Width of the spawn line (units).
    float spawnArea = 1;
    // Seconds before each replacement spawn, and between an enemy's death and its return.
    float spawnDelay = 2;
    float removalDelay = 1;
    DataSettings dataSettings;
    // Played at each arrival, if set.
    Ref<RandomAudioPlayer> arrivalAudio;

    int totalSpawnedEnemyCount() const { return m_TotalSpawnedEnemyCount; }
    int currentSpawnedEnemyCount() const { return m_CurrentSpawnedEnemyCount; }
    bool spawnTimerRunning() const { return m_SpawnTimerRoutine.IsRunning(); }

    void Push(Enemy& enemy) override;
    // Starts the replacement routine unless one runs.
    void StartSpawnTimer();

    DataSettings GetDataSettings() override { return dataSettings; }
    void SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) override;
    std::unique_ptr<Data<>> SaveData() override;
    // Takes a Data<int>; any other record is ignored.
    void LoadData(const Data<>& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine FirstSpawn();
    Routine SpawnTimer();
    Vector2 SpawnPosition() const;
    void Spawn();

    int m_TotalSpawnedEnemyCount = 0;
    int m_CurrentSpawnedEnemyCount = 0;
    Coroutine m_SpawnTimerRoutine;
};

}  // namespace folio
