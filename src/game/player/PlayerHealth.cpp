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
#include "foundation/ScreenFade.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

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

// The year of `text` if it has the shape FormatLocal writes ("M/d/yyyy h:mm:ss AM"); nothing
// otherwise. Only such text may reach the parser, whose fields overflow on long runs of digits.
std::optional<int> DueTimeYear(const std::string& text) {
    size_t at = 0;
    auto digits = [&](size_t least, size_t most) {
        const size_t from = at;
        while (at < text.size() && at - from < most && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        return at - from >= least;
    };
    auto mark = [&](char c) { return at < text.size() && text[at++] == c; };
    if (!(digits(1, 2) && mark('/') && digits(1, 2) && mark('/'))) return std::nullopt;
    const size_t yearAt = at;
    if (!(digits(4, 4) && mark(' ') && digits(1, 2) && mark(':') && digits(2, 2) && mark(':') && digits(2, 2) &&
          mark(' ')))
        return std::nullopt;
    const std::string half = text.substr(at);
    if (half != "AM" && half != "PM") return std::nullopt;
    return std::stoi(text.substr(yearAt, 4));
}

// The clock's time points count nanoseconds from 1970 and end in 2262; the years between are
// the ones it can be asked about.
constexpr int k_FirstClockYear = 1970, k_LastClockYear = 2200;
// No heart was ever due before the game existed: 1 January 2000, universal time.
const WallClock::TimePoint k_EarliestDueTime = std::chrono::system_clock::from_time_t(946684800);

// The stored due time. One that cannot be read (the device's language changed, a hand-edited
// store) counts as never written; so does one before the game existed or further ahead than a
// refill from no hearts takes (`refillSeconds`): no heart was ever due then.
std::optional<WallClock::TimePoint> StoredRegenTime(std::int64_t refillSeconds) {
    const std::string text = PlayerPrefs::GetString(PlayerCharacterBase::k_HealthRegenTimeKey, "");
    if (text.empty()) return std::nullopt;
    const std::string what = std::string(PlayerCharacterBase::k_HealthRegenTimeKey) + ": '" + text + "' ";
    const std::optional<int> year = DueTimeYear(text);
    const bool countable = year && *year >= k_FirstClockYear && *year <= k_LastClockYear;
    const std::optional<WallClock::TimePoint> due = countable ? WallClock::ParseLocal(text) : std::nullopt;
    if (!year || (countable && !due)) {
        Debug::LogWarning(what + "is not a date and time; the next heart is counted afresh");
        return std::nullopt;
    }
    if (!countable || *due < k_EarliestDueTime || *due > WallClock::Now() + std::chrono::seconds(refillSeconds)) {
        Debug::LogWarning(what + "is no time a heart can be due at; the next heart is counted afresh");
        return std::nullopt;
    }
    return due;
}

// How long hearts take to grow back from none, in seconds; at most a year, which no tuning
// needs and which keeps the arithmetic on the clock's time points in range.
std::int64_t RefillSeconds(int maxHealth, int healthRegenTimeout) {
    constexpr std::int64_t k_Year = 365LL * 24 * 60 * 60;
    return std::min(k_Year, static_cast<std::int64_t>(std::max(1, maxHealth)) * std::max(1, healthRegenTimeout));
}

std::string DoubleText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

void PlayerCharacterBase::LoadHealth() {
    const int stored = PlayerPrefs::GetInt(k_HealthKey, health);
    health = std::max(0, std::min(stored, maxHealth));
    if (health == stored) return;
    Debug::LogWarning(std::string(k_HealthKey) + ": " + std::to_string(stored) + " hearts are out of 0 to " +
                      std::to_string(maxHealth) + "; kept at " + std::to_string(health));
    StoreHealth();
    PlayerPrefs::Save();
}

void PlayerCharacterBase::StoreHealth() { PlayerPrefs::SetInt(k_HealthKey, health); }

void PlayerCharacterBase::SetupHealthGenerationTimer() {
    if (isHeartGenerationTimerActive) return;
    const std::optional<WallClock::TimePoint> due = StoredRegenTime(RefillSeconds(maxHealth, healthRegenTimeout));
    if (!due) {
        GenerateHealth();
        return;
    }
    const WallClock::TimePoint now = WallClock::Now();
    if (*due >= now) {
        ScheduleNextHeart(Seconds(*due - now).count());
        return;
    }
    // Counted in 64 bits: a clock set decades on puts more seconds behind than an int holds.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - *due).count();
    const int timeout = std::max(1, healthRegenTimeout);
    const std::int64_t earned = elapsed / timeout;
    const int rest = static_cast<int>(elapsed % timeout);
    health = static_cast<int>(std::min<std::int64_t>(maxHealth, health + earned));
    StoreHealth();
    Debug::LogDebug("Increasing health by " + std::to_string(earned));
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
    const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    const std::int64_t refill = player ? RefillSeconds(player->maxHealth, player->healthRegenTimeout)
                                       : RefillSeconds(k_DefaultMaxHealth, k_DefaultHealthRegenTimeout);
    const std::optional<WallClock::TimePoint> due = StoredRegenTime(refill);
    if (!due) return 0;
    // No more than the refill time ahead, but a clock set decades on puts it further behind
    // than an int reaches; the callers only ask whether it has passed.
    const double seconds = Seconds(*due - WallClock::Now()).count();
    return static_cast<int>(std::max(seconds, static_cast<double>(std::numeric_limits<int>::min())));
}

void PlayerCharacterBase::FailLevel() {
    if (levelFailed) return;
    levelFailed = true;
    health = health > 0 ? health - 1 : 0;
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
    OverlayScreen::mode = OverlayScreen::Mode::LevelFailed;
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
    co_await StartCoroutine(ScreenFade::Out(useCheckPoint ? ScreenFade::Type::Black : ScreenFade::Type::GameOver));
    if (!useCheckPoint) co_await WaitForSeconds(2.0f);
    Respawn(resetHealth, false);
    co_await WaitForEndOfFrame{};
    co_await StartCoroutine(ScreenFade::In());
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
