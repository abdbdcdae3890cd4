/*
 * Drives an enemy's senses and ranged attack from a behaviour tree built on enabling and ticked
 * once per Update. Its two branches test opposite conditions: without a target it scans, with one
 * it checks sight, turns, triggers the shot and waits on the animation.
 */
#include "enemies/SpitterBT.h"

#include "enemies/EnemyBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(SpitterBT) {}

void SpitterBT::OnEnable() {
    m_EnemyBehaviour = GetComponent<EnemyBehaviour>();
    m_Animator = GetComponent<Animator>();
    EnemyBehaviour* enemy = m_EnemyBehaviour.get();
    if (!enemy) return;
    // The nodes hold the behaviour through a handle: the tree lives as long as this component,
    // which may outlast its sibling.
    Ref<EnemyBehaviour> self = m_EnemyBehaviour;
    auto call = [self](void (EnemyBehaviour::*operation)()) {
        return [self, operation] {
            if (EnemyBehaviour* e = self.get()) (e->*operation)();
        };
    };
    bt::ConditionalBranch& attack = m_Ai.Add<bt::ConditionalBranch>([self] { return self && self->Target(); });
    attack.Add<bt::Call>(call(&EnemyBehaviour::CheckTargetStillVisible));
    attack.Add<bt::Call>(call(&EnemyBehaviour::OrientToTarget));
    attack.Add<bt::Trigger>(m_Animator.get(), "Shooting");
    // Stores the aim before the wait on the animation: Shooting launches at this stored position,
    // not at where the target has moved since.
    attack.Add<bt::Call>(call(&EnemyBehaviour::RememberTargetPos));
    attack.Add<bt::WaitForAnimatorState>(m_Animator.get(), "Attack", 0);
    bt::ConditionalBranch& scan = m_Ai.Add<bt::ConditionalBranch>([self] { return self && !self->Target(); });
    scan.Add<bt::Call>(call(&EnemyBehaviour::ScanForPlayer));
}

void SpitterBT::Update() { m_Ai.Tick(); }

}  // namespace folio
