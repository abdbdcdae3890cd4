/*
 * Reads the saved continue point and the page plan, and in Start writes the resulting scene name
 * into the exit beside this component.
 */
#include "levels/PersistantTransitionPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "levels/GameConfigs.h"
#include "levels/StartUI.h"
#include "levels/TransitionPoint.h"

namespace folio {

FOLIO_REGISTER(PersistantTransitionPoint) { type.Field("defaultLevel", &PersistantTransitionPoint::defaultLevel); }

std::string PersistantTransitionPoint::FirstPage() {
    const GameConfigs* plan = GameConfigs::Instance();
    if (!plan) return {};
    // Empty chapters are passed over, so the first page may belong to a later chapter.
    for (const Chapter& chapter : plan->chapters)
        if (!chapter.pages.empty()) return chapter.pages.front().name;
    return {};
}

std::string PersistantTransitionPoint::StoredContinuePoint() {
    const std::string stored = PlayerPrefs::GetString(StartUI::k_ContinueKey);
    return stored == "MainMenu" || stored == "GameWon" ? std::string() : stored;
}

void PersistantTransitionPoint::Start() {
    TransitionPoint* exit = GetComponent<TransitionPoint>();
    if (!exit) return;
    const std::string stored = StoredContinuePoint();
    // FirstPage is asked only when both other names are empty; if it finds no page either, the
    // exit gets an empty name.
    exit->newSceneName = !stored.empty() ? stored : defaultLevel.empty() ? FirstPage() : defaultLevel;
}

}  // namespace folio
