/*
 * Finds the page after the active one and records it in the preferences and on the exit the player
 * leaves through. Start does this once; PlayIndex supplies the order by which AdvanceContinuePoint
 * decides whether the stored name is replaced.
 */
#include "levels/PageSequencer.h"

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "levels/GameConfigs.h"
#include "levels/PersistantTransitionPoint.h"
#include "levels/SceneController.h"
#include "levels/StartUI.h"
#include "levels/TransitionPoint.h"

namespace folio {

FOLIO_REGISTER(PageSequencer) { type.Field("fallbackScene", &PageSequencer::fallbackScene); }

int PageSequencer::PlayIndex(const GameConfigs& plan, std::string_view pageName) {
    // Runs on across chapters: after a chapter of 3 pages, the next chapter's first page is 3.
    int index = 0;
    for (const Chapter& chapter : plan.chapters)
        for (const Page& page : chapter.pages) {
            if (page.name == pageName) return index;
            ++index;
        }
    return -1;
}

bool PageSequencer::AdvanceContinuePoint(std::string_view pageName) {
    const GameConfigs* plan = GameConfigs::Instance();
    if (!plan || pageName == "MainMenu" || pageName == SceneController::k_GameWonScene) return false;
    const int next = PlayIndex(*plan, pageName);
    if (next < 0) return false;
    // A stored name that is no page (any more) is no place to keep.
    const int stored = PlayIndex(*plan, PersistantTransitionPoint::StoredContinuePoint());
    // An empty or unknown stored name gives -1, which is below any real index, so the new name is
    // stored.
    if (stored >= next) return false;
    PlayerPrefs::SetString(StartUI::k_ContinueKey, pageName);
    return true;
}

void PageSequencer::Start() {
    const GameConfigs* plan = GameConfigs::Instance();
    if (!plan) return;
    const Page* next = plan->GetNextPage(Engine::Instance().scenes().activeScene().name());
    if (!next) return;
    // The result is ignored, because the exit must lead to the next page even when a replay leaves
    // the continue point alone.
    AdvanceContinuePoint(next->name);
    PlayerPrefs::Save();
    if (TransitionPoint* exit = SceneController::Instance().transitionPointOfCurrentLevel.get())
        exit->newSceneName = next->name;
}

}  // namespace folio
