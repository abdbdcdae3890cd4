// Hearts, hurt, death and respawn of a player figure.
//
// Two kinds of life: within a page the figure's Damageable counts hits; across pages and
// sessions the player owns hearts, kept in the preference store, one lost with every failed
// page and one growing back every healthRegenTimeout seconds of wall-clock time, also while the
// game is closed. The next heart's due time is stored as local date and time text.

#include "player/PlayerCharacterBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Damageable.h"
#include "foundation/Damager.h"
#include "foundation/ObjectTeleporter.h"
#include "input/PlayerInput.h"
#include "ui/ScreenFader.h"
#include "ui/UICanvasController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

namespace folio {

namespace {
constexpr int k_HashHurtPara = AnimatorNameHash("Hurt");
constexpr int k_HashForcedRespawnPara = AnimatorNameHash("ForcedRespawn");
constexpr int k_HashDeadPara = AnimatorNameHash("Dead");
constexpr int k_HashRespawnPara = AnimatorNameHash("Respawn");
constexpr int k_HashGroundedPara = AnimatorNameHash("Grounded");

using Seconds = std::chrono::duration<double>;

void StoreRegenTime(WallClock::TimePoint due) {
    PlayerPrefs::SetString(PlayerCharacterBase::k_HealthRegenTimeKey, WallClock::FormatLocal(due));
}

WallClock::TimePoint After(WallClock::TimePoint from, double seconds) {
    return from + std::chrono::duration_cast<WallClock::TimePoint::duration>(Seconds(seconds));
}

// The stored due time; an unreadable one (the device's language changed, a hand-edited store)
// counts as never written.
std::optional<WallClock::TimePoint> StoredRegenTime() {
    const std::string text = PlayerPrefs::GetString(PlayerCharacterBase::k_HealthRegenTimeKey, "");
    if (text.empty()) return std::nullopt;
    std::optional<WallClock::TimePoint> due = WallClock::ParseLocal(text);
    if (!due)
        Debug::LogWarning(std::string(PlayerCharacterBase::k_HealthRegenTimeKey) + ": '" + text +
                          "' is not a date and time; the next heart is counted afresh");
    return due;
}

std::string DoubleText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

void PlayerCharacterBase::StoreHealth() { PlayerPrefs::SetInt(k_HealthKey, health); }

void PlayerCharacterBase::SetupHealthGenerationTimer() {
    if (isHeartGenerationTimerActive) return;
    const std::optional<WallClock::TimePoint> due = StoredRegenTime();
    if (!due) {
        GenerateHealth();
        return;
    }
    const WallClock::TimePoint now = WallClock::Now();
    if (*due >= now) {
        ScheduleNextHeart(Seconds(*due - now).count());
        return;
    }
    const int elapsed = static_cast<int>(Seconds(now - *due).count());
    const int timeout = std::max(1, healthRegenTimeout);
    const int earned = elapsed / timeout, rest = elapsed % timeout;
    health = std::min(maxHealth, health + earned);
    StoreHealth();
    Debug::Log("Increasing health by " + std::to_string(earned));
    if (health < maxHealth) {
        StoreRegenTime(After(now, rest));
        // Scheduled from the exact wait: the stored text keeps whole seconds only, so reading it
        // back could put the due time a fraction of a second in the past and start this over.
        ScheduleNextHeart(rest);
    }
    PlayerPrefs::Save();
}

void PlayerCharacterBase::ScheduleNextHeart(double wait) {
    Debug::Log("Next heart will be generated in " + DoubleText(wait) + " seconds");
    isHeartGenerationTimerActive = true;
    Invoke("GenerateHealth", static_cast<float>(wait));
}

void PlayerCharacterBase::GenerateHealth() {
    isHeartGenerationTimerActive = false;
    if (health >= maxHealth) return;
    health += 1;
    StoreHealth();
    if (health < maxHealth) {
        StoreRegenTime(After(WallClock::Now(), healthRegenTimeout));
        ScheduleNextHeart(healthRegenTimeout);
    }
    PlayerPrefs::Save();
}

int PlayerCharacterBase::GetNextHeartGenTimeout() {
    const std::optional<WallClock::TimePoint> due = StoredRegenTime();
    if (!due) return 0;
    return static_cast<int>(Seconds(*due - WallClock::Now()).count());
}

void PlayerCharacterBase::FailLevel() {
    if (levelFailed) return;
    levelFailed = true;
    health = std::max(0, health - 1);
    StoreHealth();
    if (!isHeartGenerationTimerActive) {
        StoreRegenTime(After(WallClock::Now(), healthRegenTimeout));
        ScheduleNextHeart(healthRegenTimeout);
    }
    // Written through at once: a failed page must stay paid for if the game is closed now.
    PlayerPrefs::Save();
    if (PlayerInput* live = PlayerInput::Instance()) {
        live->ReleaseControl(false);
        live->Pause.GainControl();
    }
    UICanvasController::uiMode = UICanvasController::UIMode::LevelFailed;
    Engine::Instance().scenes().LoadSceneAsync(k_LevelFailedSceneName, LoadSceneMode::Additive);
}

void PlayerCharacterBase::OnHurt(Damager* damager, Damageable* hurt) {
    if (!hurt) return;
    // Invulnerable even while the controls are away (a respawn, a screen over the page): the
    // figure ignores the hit, but a hazard must not drain it a hit point every physics step.
    hurt->EnableInvulnerability(false);
    const PlayerInput* live = PlayerInput::Instance();
    if (live && !live->HaveControl()) return;
    UpdateFacing(hurt->GetDamageDirection().x > 0);
    const bool forceRespawn = damager && damager->forceRespawn;
    if (m_Animator) {
        m_Animator->SetTrigger(k_HashHurtPara);
        if (hurt->CurrentHealth() > 0 && forceRespawn) m_Animator->SetTrigger(k_HashForcedRespawnPara);
        m_Animator->SetBool(k_HashGroundedPara, false);
    }
    OnHurtPost();
    if (forceRespawn && hurt->CurrentHealth() > 0) StartCoroutine(DieRespawnRoutine(false, true));
}

void PlayerCharacterBase::OnDie() {
    if (m_Animator) m_Animator->SetTrigger(k_HashDeadPara);
    Invoke("FailLevel", 1.0f);
}

Vector2 PlayerCharacterBase::GetHurtDirection() const {
    if (!damageable) return Vector2::zero();
    const Vector2 d = damageable->GetDamageDirection();
    if (d.y < 0) return {d.x >= 0 ? 1.0f : -1.0f, 0};
    const Vector2 throwDirection{d.x, std::fabs(d.x) * m_TanHurtJumpAngle};
    return throwDirection.sqrMagnitude() > 0 ? throwDirection.normalized() : Vector2::zero();
}

Routine PlayerCharacterBase::DieRespawnRoutine(bool resetHealth, bool useCheckPoint) {
    if (PlayerInput* live = PlayerInput::Instance()) live->ReleaseControl(true);
    co_await WaitForSeconds(0.3f);
    co_await StartCoroutine(ScreenFader::FadeSceneOut(useCheckPoint ? ScreenFader::FadeType::Black
                                                                    : ScreenFader::FadeType::GameOver));
    if (!useCheckPoint) co_await WaitForSeconds(2.0f);
    Respawn(resetHealth, false);
    co_await WaitForEndOfFrame{};
    co_await StartCoroutine(ScreenFader::FadeSceneIn());
    if (PlayerInput* live = PlayerInput::Instance()) live->GainControl();
}

void PlayerCharacterBase::Respawn(bool resetHealth, bool /*useCheckpoint*/) {
    if (resetHealth && damageable) damageable->SetHealth(damageable->startingHealth);
    if (m_Animator) m_Animator->ResetTrigger(k_HashHurtPara);
    if (m_FlickerRoutine) StopFlickering();
    // The respawn state zeroes the move vector too, but only in the state machine's update, and
    // the next physics step hands the motor the move vector before that: a fall would carry
    // her one step on at the start point.
    m_MoveVector = Vector2::zero();
    if (m_Animator) m_Animator->SetTrigger(k_HashRespawnPara);
    UpdateFacing(m_StartingFacingLeft);
    ObjectTeleporter::Teleport(gameObject(), Vector3{m_StartingPosition.x, m_StartingPosition.y, 0});
}

void PlayerCharacterBase::StartFlickering() { m_FlickerRoutine = StartCoroutine(Flicker()); }

Routine PlayerCharacterBase::Flicker() {
    // The time is counted in whole toggles: summed, thirty tenths of a second come to less than
    // three seconds, and one more toggle would run the flicker past the end of the shield.
    constexpr float k_Tolerance = 1e-4f;
    auto flickering = [this](int toggles) {
        return damageable &&
               static_cast<float>(toggles) * flickeringDuration < damageable->invulnerabilityDuration - k_Tolerance;
    };
    for (int toggles = 0; flickering(toggles); ++toggles) {
        if (spriteRenderer) spriteRenderer->SetEnabled(!spriteRenderer->enabled());
        if (m_FlickeringWait) co_await WaitForSeconds(*m_FlickeringWait);
        else co_await NextFrame{};
    }
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
}

void PlayerCharacterBase::StopFlickering() {
    StopCoroutine(m_FlickerRoutine);
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
}

void PlayerCharacterBase::EnableInvulnerability() {
    if (damageable) damageable->EnableInvulnerability(false);
}

void PlayerCharacterBase::DisableInvulnerability() {
    if (damageable) damageable->DisableInvulnerability();
}

}  // namespace folio
