/*
 * Turns animator states into calls on the linked EnemyBehaviour, which does the moving and sensing
 * and sets the triggers that lead to other states. The callbacks hold no data of their own and use
 * m_LinkedBehaviour untested, so it must be bound before they run.
 */
#include "enemies/ChomperStateCallbacks.h"

#include "engine/core/GameObject.h"

namespace folio {

FOLIO_REGISTER_BEHAVIOUR(ChomperPatrolSMB);
FOLIO_REGISTER_BEHAVIOUR(ChomperRunToTargetSMB);
FOLIO_REGISTER_BEHAVIOUR(ChomperAttackSMB);
FOLIO_REGISTER_BEHAVIOUR(ChomperDeathSMB);

void ChomperPatrolSMB::OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {
    EnemyBehaviour& enemy = *m_LinkedBehaviour;
    if (enemy.CheckForObstacle(enemy.speed)) {
        // Reverses x and keeps the fall speed: at speed 2 facing right, x becomes -2. UpdateFacing
        // reads that sign, so it has to come second.
        enemy.SetMoveVector(Vector2{-enemy.speed * enemy.spriteForward().x, enemy.moveVector().y});
        enemy.UpdateFacing();
    } else {
        enemy.SetHorizontalSpeed(enemy.speed);
    }
    // Scans after any turn, so the view cone already points the new way.
    enemy.ScanForPlayer();
}

void ChomperRunToTargetSMB::OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->OrientToTarget();
}

void ChomperRunToTargetSMB::OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {
    EnemyBehaviour& enemy = *m_LinkedBehaviour;
    enemy.CheckTargetStillVisible();
    enemy.CheckMeleeAttack();
    // Giving up leaves the horizontal speed as it was; leaving the state zeroes it.
    if (enemy.CheckForObstacle(2 * enemy.speed)) enemy.ForgetTarget();
    else enemy.SetHorizontalSpeed(2 * enemy.speed);
}

void ChomperRunToTargetSMB::OnSLStateExit(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->SetHorizontalSpeed(0);
}

void ChomperAttackSMB::OnSLStateExit(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->SetHorizontalSpeed(0);
}

void ChomperDeathSMB::OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) { m_LinkedBehaviour->DisableDamage(); }

void ChomperDeathSMB::OnSLStateExit(Animator&, const AnimatorStateInfo&, int) {
    m_LinkedBehaviour->gameObject()->SetActive(false);
}

}  // namespace folio
