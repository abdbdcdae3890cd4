#pragma once
// The state callbacks of a player figure's state machine. Each sits on one or more states and
// calls a fixed list of the body's operations while its state is current; "after entry" is the
// first update without a transition, "each update" every later one (see SceneLinkedSMB.h).

#include "foundation/SceneLinkedSMB.h"
#include "player/PlayerCharacterBase.h"

namespace folio {

using PlayerSMB = SceneLinkedSMB<PlayerCharacterBase>;

class LocomotionSMB : public PlayerSMB {
protected:
    void OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

class AirborneSMB : public PlayerSMB {
protected:
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

class CrouchSMB : public PlayerSMB {
protected:
    void OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

class PushingSMB : public PlayerSMB {
protected:
    void OnSLStatePostEnter(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

class PullingSMB : public PlayerSMB {
protected:
    void OnSLStatePostEnter(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

// Hanging from a ledge: she stays where her hand holds her, and may only turn round, which
// lets go (the hand on the other side takes over and holds nothing).
class HangingSMB : public PlayerSMB {
protected:
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

class ClimbSMB : public AirborneSMB {
protected:
    void OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) override;
};

class DeadSMB : public PlayerSMB {
protected:
    void OnSLStatePostEnter(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
    void OnSLStateExit(Animator&, const AnimatorStateInfo&, int) override;
};

class DeadLandingSMB : public PlayerSMB {
protected:
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) override;
};

class RespawnSMB : public PlayerSMB {
protected:
    void OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) override;
};

// States that run no body logic (hurt, and the gun and melee variants) still carry a callback,
// so that every state of the figure is bound the same way.
class HurtSMB : public PlayerSMB {};
class MeleeAttackSMB : public PlayerSMB {};
class AirborneMeleeAttackSMB : public PlayerSMB {};
class LocomotionWithGunSMB : public PlayerSMB {};
class AirborneWithGunSMB : public PlayerSMB {};
class CrouchWithGunSMB : public PlayerSMB {};

}  // namespace folio
