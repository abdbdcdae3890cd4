#pragma once
// A demonstration of a control at one of seven anchors of a teaching page: walk, jump, climb,
// push, pull, tap and double tap. The gesture is its animator's integer parameter "state"
// (0 walk and push, 1 jump and climb, 2 pull, 3 tap, 4 double tap, -1 nothing); the anchor tells
// which of the two a shared value means.
//
// The picture matches the device being played: the float parameter "device" follows the live
// player's input (0 keyboard and mouse, 1 controller, 2 touch), so the animator shows keys, pad
// buttons or a finger for the same gesture.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Animator;
class Transform;

class FingerTutorial : public Component {
    FOLIO_TYPE(FingerTutorial)
public:
    static constexpr int k_AnchorCount = 7;

    Ref<Animator> animator;
    // Walk, jump, climb, push, pull, tap, double tap.
    std::vector<Ref<Transform>> holders;

    void PlayTutorialWalk() { Play(0, 0); }
    void PlayTutorialJump() { Play(1, 1); }
    void PlayTutorialClimb() { Play(2, 1); }
    void PlayTutorialPush() { Play(3, 0); }
    void PlayTutorialPull() { Play(4, 2); }
    void PlayTutorialTap() { Play(5, 3); }
    void PlayTutorialDoubleTap() { Play(6, 4); }
    // Shows nothing, where it stands.
    void Disable();

    void Awake() override;
    void Update() override;

private:
    // To anchor `holder`, as its child, showing gesture `state`.
    void Play(int holder, int state);
};

}  // namespace folio
