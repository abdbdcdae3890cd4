/*
 * Keeps a figure's health, takes hits from damagers and reports changes through events. Health is
 * written through SetHealth, so its listeners hear of hits, healing and loading alike. A hit
 * passes the invulnerability test, lowers the health, fires its event and may end in death. The
 * health and a note of the death are handed to the persistence manager as one record, from which
 * LoadData restores them.
 */
#include "foundation/Damageable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "foundation/Damager.h"
#include "foundation/PersistentDataManager.h"

#include <algorithm>
#include <limits>

namespace folio {

FOLIO_REGISTER(Damageable) {
    type.Field("startingHealth", &Damageable::startingHealth);
    type.Field("invulnerableAfterDamage", &Damageable::invulnerableAfterDamage);
    type.Field("invulnerabilityDuration", &Damageable::invulnerabilityDuration);
    type.Field("disableOnDeath", &Damageable::disableOnDeath);
    type.Field("centreOffset", &Damageable::centreOffset);
    type.Field("OnHealthSet", &Damageable::OnHealthSet);
    type.Field("OnTakeDamage", &Damageable::OnTakeDamage);
    type.Field("OnDie", &Damageable::OnDie);
    type.Field("OnGainHealth", &Damageable::OnGainHealth);
    type.Field("dataSettings", &Damageable::dataSettings);
    type.Property<int>("CurrentHealth", [](const Damageable& d) { return d.m_CurrentHealth; },
                       [](Damageable&, int) { throw FieldError{"CurrentHealth is read-only"}; });
    type.Operation("EnableInvulnerability", &Damageable::EnableInvulnerability);
    type.Operation("DisableInvulnerability", &Damageable::DisableInvulnerability);
    type.Operation("GainHealth", &Damageable::GainHealth);
    type.Operation("SetHealth", &Damageable::SetHealth);
}

void Damageable::OnEnable() {
    PersistentDataManager::RegisterPersister(*this);
    // Each activation starts at full health again, unless a saved record is loaded afterwards.
    SetHealth(startingHealth);
    m_Invulnerable = false;
}

void Damageable::OnDisable() { PersistentDataManager::UnregisterPersister(*this); }

void Damageable::Update() {
    if (!m_Invulnerable) return;
    m_InulnerabilityTimer -= Time::deltaTime();
    if (m_InulnerabilityTimer <= 0) m_Invulnerable = false;
}

void Damageable::EnableInvulnerability(bool ignoreTimer) {
    m_Invulnerable = true;
    // The largest float does not shrink when a frame time is taken from it, so with ignoreTimer
    // the state lasts until something else ends or restarts it.
    m_InulnerabilityTimer = ignoreTimer ? std::numeric_limits<float>::max() : invulnerabilityDuration;
}

void Damageable::DisableInvulnerability() { m_Invulnerable = false; }

void Damageable::TakeDamage(Damager& damager, bool ignoreInvincible) {
    // A figure without health takes no more hits, so Die does not run again for later ones, even
    // from a damager that ignores invincibility.
    if ((m_Invulnerable && !ignoreInvincible) || m_CurrentHealth <= 0) return;
    // During invulnerability a damager that ignores it still reaches the event below, but costs no
    // health. The result is not limited: 1 health and 3 damage give -2, which is why death is
    // tested with <= 0.
    if (!m_Invulnerable) SetHealth(m_CurrentHealth - damager.damage);
    const Vector2 centre = Vector2(transform()->position()) + centreOffset;
    // Points from the damager to the figure's centre, and is set before the event so that
    // listeners can use it.
    m_DamageDirection = centre - Vector2(damager.transform()->position());
    OnTakeDamage.Invoke(&damager, this);
    if (m_CurrentHealth <= 0) Die(damager);
}

void Damageable::Die(Damager& damager) {
    OnDie.Invoke(&damager, this);
    m_ResetHealthOnSceneReload = true;
    // Gives a figure that stays active after death a timed spell without damage, should it get
    // health back.
    EnableInvulnerability(false);
    if (!disableOnDeath) return;
    // Deactivating unregisters the figure, so the next scene transition would not save the
    // death; store it now or a reload would bring back the health saved before.
    PersistentDataManager::SetDirty(*this);
    gameObject()->SetActive(false);
}

void Damageable::GainHealth(int amount) {
    // Healing stops at startingHealth but never lowers a higher value: with a start of 5, 3 + 4
    // gives 5, while 8 stays 8. The event below still reports the amount asked for, here 4.
    SetHealth(std::min(m_CurrentHealth + amount, std::max(startingHealth, m_CurrentHealth)));
    OnGainHealth.Invoke(amount, this);
}

void Damageable::SetHealth(int amount) {
    m_CurrentHealth = amount;
    OnHealthSet.Invoke(this);
}

void Damageable::SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) {
    dataSettings.dataTag = std::string(dataTag);
    dataSettings.persistenceType = persistenceType;
}

std::unique_ptr<Data<>> Damageable::SaveData() {
    // LoadData depends on this order and these types: health first, then the death flag.
    return std::make_unique<Data<int, bool>>(m_CurrentHealth, m_ResetHealthOnSceneReload);
}

void Damageable::LoadData(const Data<>& data) {
    const auto* record = dynamic_cast<const Data<int, bool>*>(&data);
    // A record of another shape is ignored and the present health stays.
    if (!record) return;
    // The death the record carries is used up by this load; later loads keep the health.
    m_ResetHealthOnSceneReload = false;
    // A saved death brings the figure back with startingHealth instead of the zero or less it died
    // with.
    SetHealth(record->value1 ? startingHealth : record->value0);
}

}  // namespace folio
