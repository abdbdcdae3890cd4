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
    for (const Chapter& chapter : plan->chapters)
        if (!chapter.pages.empty()) return chapter.pages.front().name;
    return {};
}

void PersistantTransitionPoint::Start() {
    TransitionPoint* exit = GetComponent<TransitionPoint>();
    if (!exit) return;
    const std::string fallback = defaultLevel.empty() ? FirstPage() : defaultLevel;
    exit->newSceneName = PlayerPrefs::HasKey(StartUI::k_ContinueKey)
                             ? PlayerPrefs::GetString(StartUI::k_ContinueKey, fallback)
                             : fallback;
}

}  // namespace folio
