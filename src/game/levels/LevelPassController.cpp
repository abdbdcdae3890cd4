/*
 * Runs the page-passed sequence for the active scene. Start freezes the clock, reads its values,
 * rates the run and reports the stars to BestRun, then schedules the star animation. Entering the
 * animation state that carries StarAnimationHandler leads to OnAnimationComplete, which counts the
 * portals, saves the result and frees the buttons. The times and stars taken in Start stay in
 * fields for that later step. A null page, for a scene outside the plan, ends the sequence early.
 */
#include "levels/LevelPassController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "levels/GameConfigs.h"
#include "levels/LevelTimer.h"
#include "levels/SaveData.h"
#include "player/PlayerCharacter.h"
#include "portals/PortalHolder.h"
#include "timemachine/BestRun.h"

#include <string>

namespace folio {

FOLIO_REGISTER(LevelPassController) {
    type.Field("restartButton", &LevelPassController::restartButton);
    type.Field("homeButton", &LevelPassController::homeButton);
    type.Field("nextLevelButton", &LevelPassController::nextLevelButton);
    type.Field("starAnimator", &LevelPassController::starAnimator);
    type.Field("portalTrophy", &LevelPassController::portalTrophy);
    type.Field("portalCountText", &LevelPassController::portalCountText);
    type.Field("timeRemaining", &LevelPassController::timeRemaining);
    type.Field("levelTimeout", &LevelPassController::levelTimeout);
    type.Field("starCount", &LevelPassController::starCount);
    type.Field("isPortalGoalPassed", &LevelPassController::isPortalGoalPassed);
    // Start passes DisableJuno and StartLevelPassAnimation to Invoke as strings, so a rename has
    // to change both places.
    type.Operation("DisableJuno", &LevelPassController::DisableJuno);
    type.Operation("StartLevelPassAnimation", &LevelPassController::StartLevelPassAnimation);
    type.Operation("OnAnimationComplete", &LevelPassController::OnAnimationComplete);
    type.Operation("SetButtonInteractable", &LevelPassController::SetButtonInteractable);
}

FOLIO_REGISTER_BEHAVIOUR(StarAnimationHandler);

void LevelPassController::Start() {
    if (portalCountText) portalCountText->text.clear();
    SetButtonInteractable(false);
    if (portalTrophy) portalTrophy->SetActive(false);

    const GameConfigs* plan = GameConfigs::Instance();
    page = plan ? plan->GetPage(Engine::Instance().scenes().activeScene().name()) : nullptr;

    LevelTimer* timer = LevelTimer::Instance();
    if (timer) {
        // Raises the nearest canvas at or above the clock, so that it sorts over canvases of a
        // lower order.
        for (Transform* t = timer->transform(); t; t = t->parent())
            if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) {
                canvas->sortingOrder = 1;
                break;
            }
        timer->runtimer = false;
    }
    // Fractions are cut off: 99.7 seconds left counts as 99. Without a timer both values are 0.
    timeRemaining = timer ? static_cast<int>(timer->timer) : 0;
    levelTimeout = timer ? static_cast<int>(timer->timeoutInSeconds) : 0;
    isPortalGoalPassed = false;
    starCount = 0;

    // A clock that ran out a moment before the exit must not fail the page now passed.
    if (PlayerCharacter* player = PlayerCharacter::PlayerInstance()) player->CancelInvoke("FailLevel");
    // Scheduled before the page check, so the player's figure is switched off over an unrated
    // scene too.
    Invoke("DisableJuno", 0.5f);
    // A scene that is not a page of the plan is not rated: its buttons are free at once.
    if (!page) {
        Debug::LogWarning("The page-passed screen is open over '" + Engine::Instance().scenes().activeScene().name() +
                          "', which is not a page of the game configuration; nothing is rated or saved");
        SetButtonInteractable(true);
        return;
    }
    CalculateStarCount();
    BestRun::PagePassed(page->name, starCount);
    // The animator gets the star count before StartLevelPassAnimation enables it half a second
    // later.
    if (starAnimator) starAnimator->SetInt("starCount", starCount);
    Invoke("StartLevelPassAnimation", 0.5f);
}

void LevelPassController::CalculateStarCount() {
    if (!page) return;
    const int r = timeRemaining, l = levelTimeout, m = page->minTime;
    // Compares the time left with the limit minus an allowance, strictest test first. With a limit
    // of 300 and a minTime of 50, 250 or more left gives 3 stars, 249 down to 150 gives 2, 149
    // down to 50 gives 1, and less gives 0.
    starCount = r >= l - m ? 3 : r >= l - 3 * m ? 2 : r >= l - 5 * m ? 1 : 0;
}

void LevelPassController::StartLevelPassAnimation() {
    if (starAnimator) starAnimator->SetEnabled(true);
}

void LevelPassController::DisableJuno() {
    if (PlayerCharacter* player = PlayerCharacter::PlayerInstance()) player->SetEnabled(false);
}

void LevelPassController::SetButtonInteractable(bool state) {
    for (Button* button : {restartButton.get(), homeButton.get(), nextLevelButton.get()})
        if (button) button->interactable = state;
}

void LevelPassController::OnAnimationComplete() {
    if (!page) return;
    const PortalHolder* holder = PortalHolder::Instance();
    const int portals = holder ? holder->GetNumberOfPortalsCreated() : 0;
    if (portalCountText)
        portalCountText->text = "Portals - " + std::to_string(portals) + "/" + std::to_string(page->minPortalCount);
    // Using exactly the limit still passes: with a limit of 4, 4 portals earn the trophy and 5 do
    // not. A missing holder counts as 0 portals.
    isPortalGoalPassed = portals <= page->minPortalCount;
    if (portalTrophy) portalTrophy->SetActive(isPortalGoalPassed);
    LevelData result;
    result.m_name = page->name;
    result.m_isPlayed = true;
    // Stores the time used, not the time left: a limit of 300 with 250 left gives 50.
    result.m_time = levelTimeout - timeRemaining;
    result.m_portalCount = portals;
    result.m_starCount = starCount;
    result.m_hasPortalTrophy = isPortalGoalPassed;
    SaveData::Instance().Save(result);
    // Comes last, so the buttons stay locked until the result has been handed to SaveData.
    SetButtonInteractable(true);
}

void StarAnimationHandler::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    for (Transform* t = animator.transform()->parent(); t; t = t->parent())
        if (auto* controller = t->gameObject()->GetComponent<LevelPassController>()) {
            controller->OnAnimationComplete();
            return;
        }
}

}  // namespace folio
