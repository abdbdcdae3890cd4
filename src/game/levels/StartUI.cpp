/*
 * Decides whether the player may play now or must wait for a heart, and turns a double back press
 * into quitting. Awake settles the log and fills in the played marks; Start then picks the label
 * and either shows the buttons or starts a repeating tick, which stops itself once the wait is
 * over. Update handles only the back key.
 */
#include "levels/StartUI.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "levels/GameConfigs.h"
#include "levels/PersistantTransitionPoint.h"
#include "player/PlayerCharacterBase.h"

#include <cstdio>

namespace folio {

namespace {
// Shared by the whole program, so it can be set before a start screen exists. Awake reads it once;
// setting it later does not switch the log back on.
bool s_KeepLogOn = false;
}

FOLIO_REGISTER(StartUI) {
    type.Field("waitingGroup", &StartUI::waitingGroup);
    type.Field("timerText", &StartUI::timerText);
    type.Field("defaultHealth", &StartUI::defaultHealth);
    type.Field("playButton", &StartUI::playButton);
    type.Field("selectButton", &StartUI::selectButton);
    type.Field("mainGroup", &StartUI::mainGroup);
    type.Field("playLabel", &StartUI::playLabel);
    type.Field("backCount", &StartUI::backCount);
    type.Field("nextTime", &StartUI::nextTime);
    type.Operation("Quit", &StartUI::Quit);
    type.Operation("OnTimerTick", &StartUI::OnTimerTick);
    type.Operation("MarkLevelsAsPlayedIfNeed", &StartUI::MarkLevelsAsPlayedIfNeed);
}

void StartUI::KeepLogOn(bool keep) { s_KeepLogOn = keep; }
bool StartUI::LogKeptOn() { return s_KeepLogOn; }

void StartUI::Awake() {
    if (!s_KeepLogOn) Log::SetEnabled(false);
    // The screen never dims while the game runs: SDL keeps the screen saver off for its window.
    MarkLevelsAsPlayedIfNeed();
}

void StartUI::MarkLevelsAsPlayedIfNeed() {
    const std::string current = PlayerPrefs::GetString(k_ContinueKey);
    const GameConfigs* plan = GameConfigs::Instance();
    // An unknown page has to stop here: the loops below would never meet it and would mark every
    // page of every chapter.
    if (current.empty() || !plan || !plan->GetPage(current)) return;
    for (const Chapter& chapter : plan->chapters)
        for (const Page& page : chapter.pages) {
            // Leaves both loops before writing, so the continue page itself stays unmarked: with
            // pages P1, P2, P3 and P3 stored, only P1 and P2 are set.
            if (page.name == current) return;
            PlayerPrefs::SetInt(page.name + "_IsPlayed", 1);
        }
}

void StartUI::Start() {
    if (playLabel) playLabel->text = PersistantTransitionPoint::StoredContinuePoint().empty() ? "Play" : "Continue";
    const bool hasHearts = PlayerPrefs::GetInt(PlayerCharacterBase::k_HealthKey, defaultHealth) > 0;
    ShowPlayButtons(hasHearts);
    if (hasHearts) return;
    // The first repeat comes a second later, so this call fills the timer text at once.
    OnTimerTick();
    InvokeRepeating("OnTimerTick", 1, 1);
}

void StartUI::ShowPlayButtons(bool show) {
    if (playButton) playButton->SetActive(show);
    if (selectButton) selectButton->SetActive(show);
    if (waitingGroup) waitingGroup->SetActive(!show);
}

void StartUI::OnTimerTick() {
    const int wait = PlayerCharacterBase::GetNextHeartGenTimeout();
    if (wait <= 0) {
        CancelInvoke("OnTimerTick");
        ShowPlayButtons(true);
        return;
    }
    char text[32];
    // 125 seconds read "02:05"; minutes do not roll over into hours, so 3600 read "60:00".
    std::snprintf(text, sizeof text, "%02d:%02d", wait / 60, wait % 60);
    if (timerText) timerText->text = text;
}

void StartUI::Update() {
    // Lapses before the key is read: after a press at 10.0 the limit is 11.5, so a press at 11.0
    // quits and one at 12.0 counts as a first press again.
    if (backCount != 0 && Time::time() > nextTime) backCount = 0;
    if (!mainGroup || !mainGroup->activeInHierarchy()) {
        backCount = 0;
        return;
    }
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Tested before the increment, so the first press is only counted.
    if (backCount == 1) Quit();
    ++backCount;
    nextTime = Time::time() + k_BackWindow;
}

void StartUI::Quit() { Application::Quit(0); }

}  // namespace folio
