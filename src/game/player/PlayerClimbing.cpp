// Hanging on ledges and climbing onto them. The figure's EdgeClimber children decide when she
// hangs and when a climb starts; the climb clip's events report its progress, and each frame
// she is placed that far along the straight line from where the climb began to the landing
// point.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectTeleporter.h"
#include "player/PlayerCharacterBase.h"

namespace folio {

void PlayerCharacterBase::SetHanging(bool hanging) {
    isHanging = hanging;
    if (m_Animator) m_Animator->SetBool(m_HashHangingPara, hanging);
}

void PlayerCharacterBase::SetClimbing(bool climbing) {
    isClimbing = climbing;
    if (climbing) positionBeforeClimbStart = Vector2(m_Transform->position());
    if (m_Animator) m_Animator->SetBool(m_HashClimbingPara, climbing);
}

void PlayerCharacterBase::SetClimbAttempting(bool attempting) {
    isClimbAttempting = attempting;
    if (m_Animator) m_Animator->SetBool(m_HashClimbAttemptingPara, attempting);
}

void PlayerCharacterBase::OnClimbProgress(float percentage) {
    climbProgress = percentage;
    climbAnimationStarted = true;
}

void PlayerCharacterBase::UpdateClimbing() {
    // A refused attempt plays once: she is left hanging and may try again, or let go.
    if (isClimbAttempting && m_Animator) {
        const AnimatorStateInfo state = m_Animator->GetCurrentAnimatorStateInfo(0);
        if (state.fullPathHash == m_HashClimbAttemptState && state.normalizedTime >= 1) SetClimbAttempting(false);
    }
    if (!isClimbing || !climbAnimationStarted) return;
    if (!cancelClimbing) {
        const float length = Vector2::Distance(positionBeforeClimbStart, climbDestination);
        const Vector2 at = Vector2::MoveTowards(positionBeforeClimbStart, climbDestination, length * climbProgress);
        ObjectTeleporter::Teleport(gameObject(), Vector3(at.x, at.y, m_Transform->position().z));
    }
    // The climb lasts as long as its state.
    if (!m_Animator || m_Animator->GetCurrentAnimatorStateInfo(0).fullPathHash != m_HashClimbState) {
        SetClimbing(false);
        climbAnimationStarted = false;
        cancelClimbing = false;
    }
}

}  // namespace folio
