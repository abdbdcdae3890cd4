/*
 * Turns the current animation state of a player figure into calls on its body, m_LinkedBehaviour.
 * The walking, airborne, crouching, pushing and pulling states each run a fixed list of operations
 * on an update without a transition, and the order of a list is the order in which the body is
 * changed. Entry and exit callbacks do the one-off work, such as setting the move vector or the
 * animator's speed. The classes add no fields, so what one state leaves in the body or the
 * animator is what the next one finds.
 */
#include "player/PlayerStateCallbacks.h"

#include "engine/animation/Animator.h"
#include "input/PlayerInputBase.h"
#include "player/PlayerCharacter.h"

namespace folio {

FOLIO_REGISTER_BEHAVIOUR(LocomotionSMB);
FOLIO_REGISTER_BEHAVIOUR(AirborneSMB);
FOLIO_REGISTER_BEHAVIOUR(CrouchSMB);
FOLIO_REGISTER_BEHAVIOUR(PushingSMB);
FOLIO_REGISTER_BEHAVIOUR(PullingSMB);
FOLIO_REGISTER_BEHAVIOUR(HangingSMB);
FOLIO_REGISTER_BEHAVIOUR(ClimbSMB);
FOLIO_REGISTER_BEHAVIOUR(DeadSMB);
FOLIO_REGISTER_BEHAVIOUR(DeadLandingSMB);
FOLIO_REGISTER_BEHAVIOUR(RespawnSMB);
FOLIO_REGISTER_BEHAVIOUR(HurtSMB);
FOLIO_REGISTER_BEHAVIOUR(MeleeAttackSMB);
FOLIO_REGISTER_BEHAVIOUR(AirborneMeleeAttackSMB);
FOLIO_REGISTER_BEHAVIOUR(LocomotionWithGunSMB);
FOLIO_REGISTER_BEHAVIOUR(AirborneWithGunSMB);
FOLIO_REGISTER_BEHAVIOUR(CrouchWithGunSMB);

namespace {
// The speed the run cycle plays at: the analog share of the stick, 1 for keys and pads. It
// stays in force in the states that follow until the climb resets it.
void FollowHorizontalMultiplier(Animator& animator, const PlayerCharacterBase& body) {
    // With no input attached the animator keeps the speed it already had. A multiplier of 0.4
    // plays the cycle at 0.4 of its normal rate.
    if (body.input) animator.SetSpeed(body.input->GetHorizontal().horizontalMultiplier);
}
// Pushing and pulling move alike; only the check that keeps the crate differs.
void MoveWithCrate(Animator& animator, PlayerCharacterBase& b, void (PlayerCharacterBase::*keepCrate)()) {
    FollowHorizontalMultiplier(animator, b);
    b.UpdateFacing();
    // The same call as in walking, with the body's own pushing proportion in place of 1.
    b.GroundedHorizontalMovement(true, b.pushingSpeedProportion);
    b.GroundedVerticalMovement();
    b.CheckForGrounded();
    (b.*keepCrate)();
    // Comes last because the crate follows her horizontal step, which has to be settled for this
    // update first.
    b.MovePushable();
}
}  // namespace

void LocomotionSMB::OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->TeleportToColliderBottom();
}

void LocomotionSMB::OnSLStateNoTransitionUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    PlayerCharacterBase& b = *m_LinkedBehaviour;
    FollowHorizontalMultiplier(animator, b);
    b.UpdateFacing();
    b.GroundedHorizontalMovement(true, 1);
    b.GroundedVerticalMovement();
    b.CheckForCrouching();
    b.CheckForGrounded();
    b.CheckForPushing();
    b.CheckForPulling();
    b.Fire();
    // Asked last, so TakeOff runs after the grounded movement and checks of this update.
    if (b.CheckForJumpInput()) b.TakeOff();
}

void AirborneSMB::OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {
    PlayerCharacterBase& b = *m_LinkedBehaviour;
    b.UpdateFacing();
    // The jump is brought up to date before the vertical movement, which then works with this
    // update's jump state.
    b.UpdateJump();
    b.AirborneHorizontalMovement();
    b.AirborneVerticalMovement();
    b.CheckForGrounded();
    b.CheckForCrouching();
    b.Fire();
}

void CrouchSMB::OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->TeleportToColliderBottom();
}

// Unlike in walking, the checks come before the movement, and the horizontal call is given false.
// This list has no push check, jump or shot, and it leaves the animator's speed alone.
void CrouchSMB::OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {
    PlayerCharacterBase& b = *m_LinkedBehaviour;
    b.UpdateFacing();
    b.CheckForCrouching();
    b.CheckForGrounded();
    b.CheckForPulling();
    b.GroundedVerticalMovement();
    b.GroundedHorizontalMovement(false, 1);
}

// Waits until the transition into the state is over. Pulling makes the same body call, so both
// ways of holding the crate begin alike.
void PushingSMB::OnSLStatePostEnter(Animator&, const AnimatorStateInfo&, int) { m_LinkedBehaviour->StartPushing(); }

void PushingSMB::OnSLStateNoTransitionUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    MoveWithCrate(animator, *m_LinkedBehaviour, &PlayerCharacterBase::CheckForPushing);
}

void PullingSMB::OnSLStatePostEnter(Animator&, const AnimatorStateInfo&, int) { m_LinkedBehaviour->StartPushing(); }

void PullingSMB::OnSLStateNoTransitionUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    MoveWithCrate(animator, *m_LinkedBehaviour, &PlayerCharacterBase::CheckForPulling);
}

void HangingSMB::OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->UpdateFacing();
}

// Only the entry is overridden, so the updates run the airborne list inherited from AirborneSMB.
// That list never sets the speed: a walk left at 0.4 would slow the climb too without this reset.
void ClimbSMB::OnSLStateEnter(Animator& animator, const AnimatorStateInfo&, int) { animator.SetSpeed(1); }

// With no controlled player the move vector stays as it was. Otherwise a hurt direction of (1, 1)
// and a hurtJumpSpeed of 5 give a throw of (5, 5).
void DeadSMB::OnSLStatePostEnter(Animator&, const AnimatorStateInfo&, int) {
    // The controlled player's throw, also when this callback drives a replay clone.
    if (const PlayerCharacter* player = PlayerCharacter::PlayerInstance())
        m_LinkedBehaviour->SetMoveVector(player->GetHurtDirection() * player->hurtJumpSpeed);
}

// Neither facing nor horizontal movement is called here, so these updates do not steer the throw
// set after entry.
void DeadSMB::OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->CheckForGrounded();
    m_LinkedBehaviour->AirborneVerticalMovement();
}

// Clears the move vector so the throw is not carried into the next state.
void DeadSMB::OnSLStateExit(Animator&, const AnimatorStateInfo&, int) { m_LinkedBehaviour->SetMoveVector({}); }

void DeadLandingSMB::OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->GroundedHorizontalMovement(false, 1);
}

void RespawnSMB::OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) { m_LinkedBehaviour->SetMoveVector({}); }

}  // namespace folio
