/*
 * Counts a page's time down frame by frame and turns what is left into text, a size pulse and
 * finally a delayed failure. Start fills timer, and Update does the rest while runtimer is true.
 * Awake raises that flag; freezing, disabling or running out clears it.
 */
#include "levels/LevelTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "levels/SceneController.h"
#include "player/PlayerCharacter.h"

#include <cstdio>

namespace folio {

Ref<LevelTimer> LevelTimer::s_Instance;

FOLIO_REGISTER(LevelTimer) {
    type.Field("ugui", &LevelTimer::ugui);
    type.Field("timeoutInSeconds", &LevelTimer::timeoutInSeconds);
    type.Field("timer", &LevelTimer::timer);
    type.Field("prevSeconds", &LevelTimer::prevSeconds);
    type.Field("runtimer", &LevelTimer::runtimer);
    type.Operation("FreezeTimer", &LevelTimer::FreezeTimer);
    type.Operation("DisableTimer", &LevelTimer::DisableTimer);
}

void LevelTimer::Awake() {
    s_Instance = this;
    runtimer = true;
}

void LevelTimer::OnDestroy() {
    // A newer timer may have taken the slot in Awake, so only the current holder empties it.
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void LevelTimer::Start() {
    timer = timeoutInSeconds;
    // Update rewrites the text only when the seconds part changes: 180 gives 0 here, and the first
    // frame below 180 shows 02 : 59.
    prevSeconds = static_cast<int>(timeoutInSeconds) % 60;
    animationFrameCount = 0;
    fontSizeOffset = 0.1f;
}

void LevelTimer::DisableTimer() {
    runtimer = false;
    if (ugui) ugui->gameObject()->SetActive(false);
}

void LevelTimer::Update() {
    if (!runtimer) return;
    // Not while the page is still coming in behind the loading card: the player has no control.
    if (SceneController::Transitioning()) return;
    timer -= Time::deltaTime();
    const int t = static_cast<int>(timer);
    const int minutes = t > 0 ? t / 60 : 0, seconds = t > 0 ? t % 60 : 0;
    if (seconds != prevSeconds) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
        if (ugui) ugui->text = text;
        prevSeconds = seconds;
    }
    if (minutes == 0 && seconds <= 15) {
        // The step changes sign after 50 frames, so the size grows by about 5 (50 times 0.1) and
        // then shrinks back.
        if (animationFrameCount == 50) {
            animationFrameCount = 0;
            fontSizeOffset = -fontSizeOffset;
        }
        ++animationFrameCount;
        if (ugui) ugui->fontSize += fontSizeOffset;
    }
    if (minutes == 0 && seconds == 0) {
        if (PlayerCharacter* player = PlayerCharacter::PlayerInstance()) player->Invoke("FailLevel", 1.0f);
        // Cleared in the same frame, so the failure is scheduled once.
        runtimer = false;
    }
}

}  // namespace folio
