#pragma once
// A figure's hit points. Damagers call TakeDamage; the figure's behaviour listens to the four
// events to flinch, die or redraw its hearts. After a hit the figure is open to the next one at
// once unless someone makes it invulnerable (the player does on every hurt); death always makes
// it invulnerable for invulnerabilityDuration, and a figure at 0 health takes no further hits.
//
// startingHealth and invulnerabilityDuration are 0 or more: a document giving less is refused,
// and a value set in code is replaced by 0 with a warning when the component is enabled.
//
// Health is set to startingHealth on every enabling and survives scene loads as a data
// persister: the record is Data<int, bool> (health, reset-on-reload). A figure that died comes
// back with startingHealth after the next load instead of its saved health.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/DataPersister.h"

namespace folio {

class Damager;

class Damageable : public Component, public IDataPersister {
    FOLIO_TYPE(Damageable)
public:
    // Health on enabling, after a death on reload, and the cap of GainHealth.
    int startingHealth = 5;
    // Scene data for the figure's behaviour; this component never reads it.
    bool invulnerableAfterDamage = true;
    // Seconds of a timed invulnerability (game time).
    float invulnerabilityDuration = 3.0f;
    // Deactivate the object when a hit leaves it at 0 health or below.
    bool disableOnDeath = false;
    // The figure's centre relative to its pivot (world units), where damage directions point to.
    Vector2 centreOffset{0, 1};

    // Every assignment of health, including the one on enabling and on loading.
    Event<Damageable*> OnHealthSet;
    // Every accepted hit, after the health change.
    Event<Damager*, Damageable*> OnTakeDamage;
    // A hit that left health at 0 or below; raised after OnTakeDamage.
    Event<Damager*, Damageable*> OnDie;
    // GainHealth, with the amount asked for (not the amount actually gained).
    Event<int, Damageable*> OnGainHealth;

    DataSettings dataSettings;

    int CurrentHealth() const { return m_CurrentHealth; }
    bool IsInvulnerable() const { return m_Invulnerable; }

    // With `ignoreTimer` the invulnerability lasts until DisableInvulnerability; otherwise for
    // invulnerabilityDuration seconds from now.
    void EnableInvulnerability(bool ignoreTimer);
    void DisableInvulnerability();
    // From the last hit's damager to the figure's centre (world units; not normalised).
    Vector2 GetDamageDirection() const { return m_DamageDirection; }

    // Ignored at 0 health or below, and while invulnerable unless `ignoreInvincible`. A hit let
    // through by `ignoreInvincible` removes no health but raises the events as any other.
    void TakeDamage(Damager& damager, bool ignoreInvincible);
    // Adds `amount`, capped at startingHealth; a gain never lowers health that SetHealth put
    // above the cap.
    void GainHealth(int amount);
    // Assigns health as given, without a cap.
    void SetHealth(int amount);

    DataSettings GetDataSettings() override { return dataSettings; }
    void SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) override;
    std::unique_ptr<Data<>> SaveData() override;
    // Takes a Data<int, bool>; any other record is ignored.
    void LoadData(const Data<>& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Values set in code that a document could not give (negative health or durations) are
    // replaced by 0, with a warning naming the object.
    void CheckSettings();
    void Die(Damager& damager);

    bool m_Invulnerable = false;
    float m_InulnerabilityTimer = 0;
    int m_CurrentHealth = 0;
    Vector2 m_DamageDirection;
    bool m_ResetHealthOnSceneReload = false;
};

}  // namespace folio
