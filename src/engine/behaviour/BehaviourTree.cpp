/*
 * Ticks composites and animator leaves. A composite resumes at m_next, so a child that answered
 * Continue is ticked again without repeating the ones before it. Root passes finished children
 * within one tick, while ConditionalBranch returns after each.
 */
#include "engine/behaviour/BehaviourTree.h"

namespace folio::bt {

NodeState Root::Tick() {
    while (m_next < m_children.size()) {
        if (m_children[m_next]->Tick() == NodeState::Continue) return NodeState::Continue;
        ++m_next;
    }
    m_next = 0;
    return NodeState::Success;
}

NodeState ConditionalBranch::Tick() {
    if (!m_running) {
        if (!m_condition()) return NodeState::Failure;
        m_running = true;
        m_next = 0;
    }
    // Catches a branch without children; otherwise Finish has reset m_next once the last child is
    // done.
    if (m_next >= m_children.size()) return Finish(NodeState::Success);
    switch (m_children[m_next]->Tick()) {
        case NodeState::Continue: return NodeState::Continue;
        case NodeState::Failure: return Finish(NodeState::Failure);
        case NodeState::Success: break;
    }
    // Three children that each succeed at once give Continue, Continue, Success over three ticks.
    return ++m_next < m_children.size() ? NodeState::Continue : Finish(NodeState::Success);
}

NodeState ConditionalBranch::Finish(NodeState result) {
    m_running = false;
    m_next = 0;
    return result;
}

NodeState Trigger::Tick() {
    if (Animator* animator = m_animator.get()) animator->SetTrigger(m_trigger);
    return NodeState::Success;
}

NodeState WaitForAnimatorState::Tick() {
    Animator* animator = m_animator.get();
    if (!animator) return NodeState::Failure;
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(m_layer);
    // The hash settles a plain state name cheaply; IsName covers a full path.
    if (info.shortNameHash == m_stateHash || info.IsName(m_state)) return NodeState::Success;
    return NodeState::Continue;
}

}  // namespace folio::bt
