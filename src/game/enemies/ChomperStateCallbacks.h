#pragma once
// The state callbacks of the biter's state machine (assets/animators/Chomper.json): patrol, run
// to the target, attack and death. Each sits on one state and calls its EnemyBehaviour; "each
// frame" is every update while the state is current and no transition runs (see
// SceneLinkedSMB.h).

#include "enemies/EnemyBehaviour.h"
#include "foundation/SceneLinkedSMB.h"

namespace folio {

using EnemySMB = SceneLinkedSMB<EnemyBehaviour>;

// Walks at `speed`, turns round at walls and ledges in the same frame, and looks for Juno.
class ChomperPatrolSMB : public EnemySMB {
protected:
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

// Turns to the target, then runs at twice `speed` until it is in biting range; a wall or ledge
// in the way makes it give up the chase.
class ChomperRunToTargetSMB : public EnemySMB {
protected:
    void OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateExit(Animator&, const AnimatorStateInfo&, int) override;
};

// Stands still after the bite (the lunge itself comes from the clip's StartAttack).
class ChomperAttackSMB : public EnemySMB {
protected:
    void OnSLStateExit(Animator&, const AnimatorStateInfo&, int) override;
};

// Harmless from the start of the death; gone at its end.
class ChomperDeathSMB : public EnemySMB {
protected:
    void OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateExit(Animator&, const AnimatorStateInfo&, int) override;
};

}  // namespace folio
