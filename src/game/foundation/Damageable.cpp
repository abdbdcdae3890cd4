/*
 * Keeps a figure's health and turns hits, gains, deaths and loads into events. TakeDamage filters
 * a hit, lowers health, raises OnTakeDamage and, if health is then 0 or below, goes on to Die.
 * Health changes pass through SetHealth, so OnHealthSet listeners hear of each one. Update counts
 * a timed invulnerability down. Death also sets a flag that is saved with the health and makes the
 * next load start the figure afresh.
 */
#include "foundation/Damageable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "foundation/CheckedField.h"
#include "foundation/Damager.h"
#include "foundation/PersistentDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace folio {

namespace {
// What a document may not give, as the loader's message after the field's place; empty when
// the value fits. The component's own check at enabling catches the same in values set in code.
std::string StartingHealthFault(int health) {
    return health < 0 ? "must be 0 or more, not " + std::to_string(health) : std::string();
}
std::string DurationFault(float seconds) {
    // isfinite refuses infinity and NaN; NaN would slip through a plain test for less than 0.
    return std::isfinite(seconds) && seconds >= 0 ? std::string()
                                                  : "must be 0 or more seconds, not " + nlohmann::json(seconds).dump();
}
std::string OffsetFault(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) ? std::string() : "must be a finite offset";
}

}  // namespace

FOLIO_REGISTER(Damageable) {
    type.Property<int>(
        "startingHealth", [](const Damageable& d) { return d.startingHealth; },
        CheckedSetter(&Damageable::startingHealth, StartingHealthFault));
    type.Field("invulnerableAfterDamage", &Damageable::invulnerableAfterDamage);
    type.Property<float>(
        "invulnerabilityDuration", [](const Damageable& d) { return d.invulnerabilityDuration; },
        CheckedSetter(&Damageable::invulnerabilityDuration, DurationFault));
    type.Field("disableOnDeath", &Damageable::disableOnDeath);
    type.Property<Vector2>(
        "centreOffset", [](const Damageable& d) { return d.centreOffset; },
        CheckedSetter(&Damageable::centreOffset, OffsetFault));
    type.Field("OnHealthSet", &Damageable::OnHealthSet);
    type.Field("OnTakeDamage", &Damageable::OnTakeDamage);
    type.Field("OnDie", &Damageable::OnDie);
    type.Field("OnGainHealth", &Damageable::OnGainHealth);
    type.Field("dataSettings", &Damageable::dataSettings);
    type.Property<int>(
        "CurrentHealth", [](const Damageable& d) { return d.m_CurrentHealth; },
        [](Damageable&, int) { throw FieldError{"CurrentHealth is read-only"}; });
    type.Operation("EnableInvulnerability", &Damageable::EnableInvulnerability);
    type.Operation("DisableInvulnerability", &Damageable::DisableInvulnerability);
    type.Operation("GainHealth", &Damageable::GainHealth);
    type.Operation("SetHealth", &Damageable::SetHealth);
}

void Damageable::CheckSettings() {
    auto warn = [this](const char* field, const std::string& fault, const std::string& used) {
        Debug::LogWarning("Damageable on '" + name() + "': " + field + " " + fault + "; " + used + " is used");
    };
    // The loader's fault checks are reused, so values from documents and from code follow the same
    // rule.
    if (std::string fault = StartingHealthFault(startingHealth); !fault.empty()) {
        warn("startingHealth", fault, "0");
        startingHealth = 0;
    }
    if (std::string fault = DurationFault(invulnerabilityDuration); !fault.empty()) {
        warn("invulnerabilityDuration", fault, "0");
        invulnerabilityDuration = 0;
    }
    if (std::string fault = OffsetFault(centreOffset); !fault.empty()) {
        warn("centreOffset", fault, "(0, 0)");
        centreOffset = Vector2::zero();
    }
}

void Damageable::OnEnable() {
    // Settings are checked first because SetHealth uses startingHealth. Enabling again refills
    // health and ends an invulnerability left from before.
    CheckSettings();
    PersistentDataManager::RegisterPersister(*this);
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
    // Taking a frame's time from the largest float is lost in rounding, so Update does not run
    // this timer out. A timed call replaces the time left instead of adding to it.
    m_InulnerabilityTimer = ignoreTimer ? std::numeric_limits<float>::max() : invulnerabilityDuration;
}

void Damageable::DisableInvulnerability() { m_Invulnerable = false; }

void Damageable::TakeDamage(Damager& damager, bool ignoreInvincible) {
    // The health test holds even with ignoreInvincible, so a figure cannot die twice without
    // regaining health in between.
    if ((m_Invulnerable && !ignoreInvincible) || m_CurrentHealth <= 0) return;
    if (!m_Invulnerable) {
        // A damager's damage is 0 or more once it wakes, but code may set it to anything since.
        const std::int64_t left = std::int64_t{m_CurrentHealth} - damager.damage;
        SetHealth(static_cast<int>(
            std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }
    const Vector2 centre = Vector2(transform()->position()) + centreOffset;
    // Set before the events so that listeners read the direction of this hit.
    m_DamageDirection = centre - Vector2(damager.transform()->position());
    OnTakeDamage.Invoke(&damager, this);
    // Health is read again after the event: a listener that raises it above 0 prevents the death.
    if (m_CurrentHealth <= 0) Die(damager);
}

void Damageable::Die(Damager& damager) {
    OnDie.Invoke(&damager, this);
    // The flag has to be set before SetDirty, so that the stored record carries the death.
    m_ResetHealthOnSceneReload = true;
    // Coming after OnDie, this timed invulnerability also replaces an untimed one that a listener
    // switched on.
    EnableInvulnerability(false);
    if (!disableOnDeath) return;
    // Deactivating unregisters the figure, so the next scene transition would not save the
    // death; store it now or a reload would bring back the health saved before.
    PersistentDataManager::SetDirty(*this);
    gameObject()->SetActive(false);
}

void Damageable::GainHealth(int amount) {
    // Summed in 64 bits: a gain bound in data can be any int.
    const std::int64_t gained = std::int64_t{m_CurrentHealth} + amount;
    // With startingHealth 5, a gain of 3 at health 4 stops at 5; at health 8, set directly, the
    // cap is 8 and a gain changes nothing. A negative amount lowers health without a hit or a
    // death.
    const std::int64_t cap = std::max(startingHealth, m_CurrentHealth);
    SetHealth(static_cast<int>(std::clamp<std::int64_t>(gained, std::numeric_limits<int>::min(), cap)));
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
    return std::make_unique<Data<int, bool>>(m_CurrentHealth, m_ResetHealthOnSceneReload);
}

void Damageable::LoadData(const Data<>& data) {
    const auto* record = dynamic_cast<const Data<int, bool>*>(&data);
    if (!record) return;
    // The death the record carries is used up by this load; later loads keep the health.
    m_ResetHealthOnSceneReload = false;
    // A record (0, true) with startingHealth 5 gives 5, while (2, false) gives 2. Saved health
    // above startingHealth is kept, as SetHealth has no cap.
    SetHealth(record->value1 ? startingHealth : record->value0);
}

}  // namespace folio
