// Juno's two kinds of life: the hearts kept in the preference store, which grow back on the
// wall clock also while the game is closed, and the hits her health component counts within a
// page: flinching, the forced respawn, death and the failed page. The wall clock is the test's.

#include "player/PlayerCharacter.h"

#include "support/JunoOnAFloor.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/CharacterController2D.h"
#include "foundation/Damageable.h"
#include "foundation/Damager.h"
#include "foundation/ObjectTeleporter.h"
#include "input/PlayerInput.h"
#include "ui/UICanvasController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace folio {
namespace {

using namespace std::chrono_literals;
using testsupport::LogCapture;
using testsupport::TempDir;

constexpr float k_Dt = 0.02f;
constexpr const char* k_Health = PlayerCharacterBase::k_HealthKey;
constexpr const char* k_Due = PlayerCharacterBase::k_HealthRegenTimeKey;

// A page with a floor and Juno on it, a preference store of its own and a wall clock that moves
// only when the test says so (and with game time, as a real clock would).
class PlayerHealthTest : public ::testing::Test {
protected:
    PlayerHealthTest() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir_.path() / "prefs.json");
        WallClock::SetSource([this] { return now_; });
    }
    ~PlayerHealthTest() override {
        engine_.reset();
        WallClock::SetSource(nullptr);
        PlayerPrefs::Close();
        Log::SetConsoleEnabled(true);
    }

    void StartPage() {
        engine_.emplace();
        const testsupport::JunoOnAFloor page(80, Vector3{2, 0, 0});
        input_ = page.input;
        juno_ = page.juno;
        health_ = juno_->GetComponent<Damageable>();
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->RunFrame(k_Dt);
            now_ += std::chrono::milliseconds(20);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s / k_Dt + 0.5f)); }
    static std::string Due(WallClock::TimePoint t) { return WallClock::FormatLocal(t); }
    // A hazard box over Juno's middle, from the side `from` points to.
    Damager* Hazard(Vector2 from, bool forceRespawn, int damage = 1) {
        GameObject* go = GameObject::Create("Hazard");
        go->SetActive(false);  // the damager builds its filter when it wakes
        go->transform()->SetPosition(Vector3(juno_->transform()->position()) + Vector3{from.x, from.y + 1, 0});
        auto* damager = go->AddComponent<Damager>();
        damager->offset = -from;
        damager->size = {0.5f, 0.5f};
        damager->offsetBasedOnSpriteFacing = false;
        damager->forceRespawn = forceRespawn;
        damager->damage = damage;
        damager->hittableLayers = LayerMask::GetMask({"Player"});
        damager->disableDamageAfterHit = true;
        go->SetActive(true);
        return damager;
    }
    // A hazard box of `size` centred at `centre`.
    Damager* HazardBox(Vector2 centre, Vector2 size, bool forceRespawn, int damage = 1) {
        Damager* damager = Hazard({0, 0}, forceRespawn, damage);
        damager->transform()->SetPosition(centre);
        damager->size = size;
        return damager;
    }
    std::string State() const { return std::string(juno_->animator()->GetCurrentAnimatorStateInfo(0).fullPath); }
    void UntilControlReturns() {
        for (int i = 0; i < 500 && !input_->HaveControl(); ++i) Frames(1);
        ASSERT_TRUE(input_->HaveControl());
    }
    bool FailureScreenLoaded() { return engine_->scenes().GetSceneByName(PlayerCharacterBase::k_LevelFailedSceneName); }

    TempDir dir_{"folio-health"};
    LogCapture log_;
    WallClock::TimePoint now_ = WallClock::ParseLocal("12/22/2026 9:00:00 PM").value();
    std::optional<Engine> engine_;
    PlayerInput* input_ = nullptr;
    PlayerCharacter* juno_ = nullptr;
    Damageable* health_ = nullptr;
};

TEST_F(PlayerHealthTest, HeartsDueWhileTheGameWasClosedAreCreditedAtStart) {
    struct Case {
        const char* name;
        std::optional<int> stored;         // "PlayerHealth"; none: first run
        std::optional<int> dueSecondsAgo;  // "PlayerHealthRegenTime" relative to start; none: never written
        int hearts;                        // at once
        std::string logLine;
        std::optional<int> nextDueIn;  // the due time written at start, seconds from start
        int heartsLater;               // after `laterSeconds` of play
        float laterSeconds;
        int startFractionMs = 0;  // the start's part of a second
    };
    const Case cases[] = {
        {"FirstRun", std::nullopt, std::nullopt, 5, "", std::nullopt, 5, 1},
        {"TwoEarnedAndHalfTheThird", 2, 150, 4, "Increasing health by 2", 30, 5, 30.5f},
        {"CappedAtFive", 3, 600, 5, "Increasing health by 10", std::nullopt, 5, 1},
        {"DueLater", 4, -20, 4, "Next heart will be generated in 20 seconds", std::nullopt, 5, 20.5f},
        // No remainder: two hearts credited and the next one due at once (the stored text keeps
        // whole seconds only, so it reads back a moment in the past).
        {"DueExactlyTwoMinutesAgo", 2, 120, 5, "Increasing health by 2", 0, 5, 0.5f, 500},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        log_.others.clear();
        now_ = std::chrono::ceil<std::chrono::seconds>(now_) + std::chrono::milliseconds(c.startFractionMs);
        const WallClock::TimePoint start = now_;
        if (c.stored) PlayerPrefs::SetInt(k_Health, *c.stored);
        if (c.dueSecondsAgo) PlayerPrefs::SetString(k_Due, Due(start - std::chrono::seconds(*c.dueSecondsAgo)));
        const std::string storedDue = PlayerPrefs::GetString(k_Due, "");
        StartPage();
        EXPECT_EQ(juno_->Health(), c.hearts) << c.name;
        if (!c.logLine.empty()) {
            EXPECT_TRUE(log_.Mentions(c.logLine)) << c.name;
        }
        if (c.nextDueIn) {
            EXPECT_EQ(PlayerPrefs::GetString(k_Due, ""), Due(start + std::chrono::seconds(*c.nextDueIn))) << c.name;
        } else {
            EXPECT_EQ(PlayerPrefs::GetString(k_Due, ""), storedDue) << c.name << ": the due time is left as it was";
        }
        Seconds(c.laterSeconds);
        EXPECT_EQ(juno_->Health(), c.heartsLater) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt(k_Health, 5), c.heartsLater) << c.name;
        EXPECT_FALSE(juno_->isHeartGenerationTimerActive) << c.name;
    }
}

TEST_F(PlayerHealthTest, AnUnreadableDueTimeCountsAsNeverWritten) {
    PlayerPrefs::SetInt(k_Health, 3);
    PlayerPrefs::SetString(k_Due, "22.12.2026 21:00:00");
    StartPage();
    EXPECT_EQ(juno_->Health(), 4) << "a heart at once, as on a first run";
    EXPECT_TRUE(log_.Mentions("is not a date and time"));
    EXPECT_EQ(PlayerPrefs::GetString(k_Due, ""), Due(now_ - 60ms + std::chrono::seconds(60)));
}

// What no run of the game writes: hearts out of 0 .. 5, or a due time before the game existed,
// further ahead than five hearts take to grow back, or beyond what the clock can count. The
// hearts are kept within bounds; such a due time is treated as one that cannot be read.
TEST_F(PlayerHealthTest, StoredHeartsAndDueTimesOutOfAnySaneRangeAreSetRightAtStart) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        std::function<std::string(WallClock::TimePoint start)> due;  // null: never written
        int hearts;                                                  // at once, and stored
        const char* warning;
        int nextHeartIn;  // seconds, a moment after start
    };
    const auto text = [](const char* t) { return [t](WallClock::TimePoint) { return std::string(t); }; };
    const char* const k_NoTime = "is no time a heart can be due at; the next heart is counted afresh";
    const Case cases[] = {
        {"DueInTheYear3000", 2, text("1/1/3000 12:00:00 AM"), 3, k_NoTime, 59},
        {"DueInTheYear1900", 2, text("1/1/1900 12:00:00 AM"), 3, k_NoTime, 59},
        {"DueBeforeTheGameExisted", 2, text("6/1/1999 12:00:00 PM"), 3, k_NoTime, 59},
        {"DueADayAhead", 2, [](WallClock::TimePoint start) { return Due(start + std::chrono::hours(24)); }, 3, k_NoTime,
         59},
        {"DueInAYearOfElevenDigits", 2, text("1/1/99999999999 12:00:00 AM"), 3, "is not a date and time", 59},
        {"TheLargestInt", 2147483647, nullptr, 5, "hearts are out of 0 to 5", 0},
        {"TheLargestIntWithHeartsDue", 2147483647,
         [](WallClock::TimePoint start) { return Due(start - std::chrono::seconds(150)); }, 5,
         "hearts are out of 0 to 5", -150},
        {"BelowNone", -7, nullptr, 1, "hearts are out of 0 to 5", 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        log_.others.clear();
        now_ = std::chrono::ceil<std::chrono::seconds>(now_);
        if (c.stored) PlayerPrefs::SetInt(k_Health, *c.stored);
        if (c.due) PlayerPrefs::SetString(k_Due, c.due(now_));
        StartPage();
        EXPECT_EQ(juno_->Health(), c.hearts);
        EXPECT_EQ(PlayerPrefs::GetInt(k_Health, -1), c.hearts);
        EXPECT_TRUE(log_.Mentions(c.warning));
        EXPECT_EQ(PlayerCharacterBase::GetNextHeartGenTimeout(), c.nextHeartIn);
    }
}

TEST_F(PlayerHealthTest, AFailedPageCostsAHeartAndOpensTheFailureScreen) {
    StartPage();
    const WallClock::TimePoint failedAt = now_;
    juno_->FailLevel();
    EXPECT_EQ(juno_->Health(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(k_Health, 0), 4);
    EXPECT_EQ(PlayerPrefs::GetString(k_Due, ""), Due(failedAt + 60s));
    EXPECT_EQ(UICanvasController::uiMode, UICanvasController::UIMode::LevelFailed);
    EXPECT_FALSE(input_->Jump.GettingInput());
    EXPECT_TRUE(input_->Pause.GettingInput());
    Frames(3);
    EXPECT_TRUE(FailureScreenLoaded());
    EXPECT_TRUE(GameObject::Find("UILevelFailed/LevelFailCanvas")->activeInHierarchy());
    EXPECT_EQ(PlayerCharacterBase::GetNextHeartGenTimeout(), 59);
    // Written through to the file: closing the game now keeps the heart lost.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir_.path() / "prefs.json");
    EXPECT_EQ(PlayerPrefs::GetInt(k_Health, 0), 4);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "game time keeps running";

    // Once per body; a second failure 10 s later (a new body) leaves the pending due time.
    juno_->FailLevel();
    EXPECT_EQ(juno_->Health(), 4);
    Seconds(10);
    juno_->levelFailed = false;
    juno_->FailLevel();
    EXPECT_EQ(juno_->Health(), 3);
    EXPECT_EQ(PlayerPrefs::GetString(k_Due, ""), Due(failedAt + 60s));
    // No heart below zero.
    for (int i = 0; i < 5; ++i) {
        juno_->levelFailed = false;
        juno_->FailLevel();
    }
    EXPECT_EQ(juno_->Health(), 0);
}

TEST_F(PlayerHealthTest, AHazardThatForcesARespawnSendsHerBackToTheStart) {
    StartPage();
    const Vector3 start = juno_->transform()->position();
    ObjectTeleporter::Teleport(juno_->gameObject(), start + Vector3{6, 0, 0});
    juno_->UpdateFacing(true);
    Frames(2);
    Hazard({1, 0}, true);
    Frames(2);
    EXPECT_EQ(health_->CurrentHealth(), 4);
    EXPECT_TRUE(health_->IsInvulnerable());
    EXPECT_FALSE(input_->HaveControl()) << "input is released for the respawn";
    Seconds(0.3f + 1.0f + 0.1f);
    EXPECT_FLOAT_EQ(juno_->transform()->position().x, start.x);
    EXPECT_GT(juno_->GetFacing(), 0) << "facing as she did at the start";
    Seconds(1.2f);
    EXPECT_TRUE(input_->HaveControl());
    EXPECT_EQ(health_->CurrentHealth(), 4) << "hit points are not restored";
    EXPECT_TRUE(juno_->spriteRenderer->enabled()) << "the respawn stops the flicker";
    EXPECT_FALSE(FailureScreenLoaded());
}

// The flicker shows the shield: she is hidden and shown in turn, a tenth of a second each, for
// the three seconds of invulnerability, and ends shown. Played at the game's own 1/60 s frames.
TEST_F(PlayerHealthTest, AHitMakesHerFlickerEveryTenthOfASecondForAsLongAsSheIsShielded) {
    StartPage();
    Hazard({-1, 0}, false);
    // Runs of equal visibility, in frames, from the first hidden frame on.
    std::vector<std::pair<bool, int>> runs;
    int shieldedFrames = 0;
    for (int i = 0; i < 240; ++i) {
        engine_->RunFrame(1.0f / 60);
        shieldedFrames += health_->IsInvulnerable() ? 1 : 0;
        const bool shown = juno_->spriteRenderer->enabled();
        if (runs.empty() && shown) continue;
        if (runs.empty() || runs.back().first != shown) runs.emplace_back(shown, 0);
        ++runs.back().second;
    }
    EXPECT_EQ(health_->CurrentHealth(), 4);
    EXPECT_EQ(shieldedFrames, 180);
    ASSERT_EQ(runs.size(), 30u) << "15 times hidden and shown again";
    int flickerFrames = 0;
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, i % 2 == 1) << "run " << i;
        EXPECT_EQ(runs[i].second, 6) << "run " << i << ": a tenth of a second";
        flickerFrames += runs[i].second;
    }
    EXPECT_TRUE(runs.back().first) << "shown at the end, and for good";
    EXPECT_EQ(flickerFrames + 6, shieldedFrames) << "the last toggle shows her a tenth before the shield ends";
}

TEST_F(PlayerHealthTest, AFatalHitKillsHerAndFailsThePageASecondLater) {
    StartPage();
    health_->SetHealth(1);
    Hazard({-1, 0}, true);
    Frames(2);
    EXPECT_EQ(health_->CurrentHealth(), 0);
    Seconds(0.8f);
    EXPECT_FALSE(FailureScreenLoaded());
    EXPECT_EQ(juno_->Health(), 5);
    Seconds(0.4f);
    EXPECT_EQ(juno_->Health(), 4);
    Frames(3);
    EXPECT_TRUE(FailureScreenLoaded());
    // Still lying where she fell: no respawn, and the hurt of the same hit did not stand her up.
    EXPECT_TRUE(juno_->animator()->GetCurrentAnimatorStateInfo(0).IsName("NoWeapon.DeadLanding"));
}

// A forced respawn ends with the respawn state taken, so nothing of it is left armed: a fatal
// hit afterwards leaves her lying where she fell, whatever the keys say, until the page fails.
TEST_F(PlayerHealthTest, ADeathAfterAForcedRespawnStaysDead) {
    StartPage();
    Hazard({1, 0}, true);
    Frames(2);
    ASSERT_FALSE(input_->HaveControl());
    UntilControlReturns();
    EXPECT_FALSE(juno_->animator()->GetBool("Respawn")) << "the respawn was taken";
    Seconds(1.5f);  // out of the shield the first hit gave her
    ASSERT_FALSE(health_->IsInvulnerable());
    Hazard({-1, 0}, false, 4);
    Frames(2);
    ASSERT_EQ(health_->CurrentHealth(), 0);
    engine_->input().QueueKey(KeyCode::D, true);
    Seconds(0.3f);  // thrown, landed and slid to a stop
    const float lying = juno_->transform()->position().x;
    for (int i = 0; i < 100 && !FailureScreenLoaded(); ++i) {
        Frames(1);
        EXPECT_TRUE(State() == "NoWeapon.Dead" || State() == "NoWeapon.DeadLanding") << State();
        EXPECT_NEAR(juno_->transform()->position().x, lying, 1e-4f) << "she does not run";
    }
    EXPECT_TRUE(FailureScreenLoaded());
    engine_->input().QueueKey(KeyCode::D, false);
}

// Falling into a pit that sends her back: whatever speed the fall had, she arrives at the start
// standing still.
TEST_F(PlayerHealthTest, AForcedRespawnBringsHerBackStandingStill) {
    StartPage();
    const Vector3 start = juno_->transform()->position();
    ObjectTeleporter::Teleport(juno_->gameObject(), Vector3{45, 0, 0});  // past the floor's end
    HazardBox({45, -4}, {4, 1}, true);
    bool arrived = false;
    for (int i = 0; i < 500 && !arrived; ++i) {
        Frames(1);
        arrived = juno_->transform()->position().x == start.x;
    }
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(input_->HaveControl()) << "still in the fade";
    EXPECT_EQ(juno_->GetMoveVector(), Vector2(0, 0)) << "arrived with the fall's speed";
    Frames(1);
    EXPECT_EQ(juno_->motor()->Velocity(), Vector2(0, 0)) << "moved by the fall's speed in her first step back";
    EXPECT_EQ(State(), "NoWeapon.Respawn");
    while (!input_->HaveControl()) {
        Frames(1);
        EXPECT_NEAR(juno_->transform()->position().y, start.y, 1e-3f);
        EXPECT_FLOAT_EQ(juno_->transform()->position().x, start.x);
        EXPECT_TRUE(juno_->motor()->IsGrounded());
    }
    EXPECT_FALSE(juno_->animator()->GetBool("Respawn")) << "the respawn was taken";
}

TEST_F(PlayerHealthTest, HitsWhileHerInputIsReleasedLeaveHerUnmovedButShielded) {
    StartPage();
    input_->ReleaseControl(false);
    juno_->UpdateFacing(false);
    Damager* hazard = Hazard({-1, 0}, true);
    hazard->disableDamageAfterHit = false;  // a hazard she stands in, hitting every step
    Frames(20);
    EXPECT_EQ(health_->CurrentHealth(), 4) << "counted once, then shielded: no drain while she cannot move";
    EXPECT_GT(juno_->GetFacing(), 0) << "the figure itself ignores it";
    EXPECT_FALSE(input_->HaveControl()) << "no respawn started";
}

TEST_F(PlayerHealthTest, ADyingFigureIsThrownAwayFromTheHit) {
    struct Case {
        const char* name;
        Vector2 from;  // where the hazard stands, relative to her middle
        Vector2 expected;
    };
    const float d = 0.70710677f;
    const Case cases[] = {
        {"FromTheLeft", {-1, 0}, {d, d}},
        {"FromTheRight", {1, 0}, {-d, d}},
        {"FromAbove", {-0.5f, 1}, {1, 0}},
        {"StraightFromBelow", {0, -1}, {0, 0}},
    };
    StartPage();
    for (const Case& c : cases) {
        health_->SetHealth(5);
        health_->DisableInvulnerability();
        Damager* hazard = Hazard(c.from, false);
        Frames(1);
        const Vector2 throwDirection = juno_->GetHurtDirection();
        EXPECT_NEAR(throwDirection.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(throwDirection.y, c.expected.y, 1e-4f) << c.name;
        Object::Destroy(hazard->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace folio
