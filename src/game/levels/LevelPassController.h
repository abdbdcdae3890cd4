#pragma once
// The page-passed screen, opened over the running page by its exit: it stops the clock, rates
// the run with 0 to 3 stars from the time used, plays the star animation, and when that ends
// awards the portal trophy for using few enough portals, stores the result and frees the
// screen's buttons.
//
// StarAnimationHandler sits on the last state of the star animation and tells the controller
// on the animator's object or above it that the animation is over.

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Animator;
class Button;
class Text;
struct Page;

class LevelPassController final : public Component {
    FOLIO_TYPE(LevelPassController)
public:
    Ref<Button> restartButton, homeButton, nextLevelButton;
    Ref<Animator> starAnimator;
    Ref<GameObject> portalTrophy;
    Ref<Text> portalCountText;

    int timeRemaining = 0;  // whole seconds left when the page was passed
    const Page* page = nullptr;
    int levelTimeout = 0;  // the page's limit, whole seconds
    int starCount = 0;
    bool isPortalGoalPassed = false;

    // 3 stars for at most minTime seconds used, 2 for 3 x minTime, 1 for 5 x minTime.
    void CalculateStarCount();
    void OnAnimationComplete();
    void StartLevelPassAnimation();
    // Switches the player's figure off: it stops acting under the screen.
    void DisableJuno();
    void SetButtonInteractable(bool state);

    void Start() override;
};

class StarAnimationHandler final : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

}  // namespace folio
