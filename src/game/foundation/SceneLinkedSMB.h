#pragma once
// Base of the state callbacks that act on a figure. Each is bound to the figure's behaviour
// component once (Initialise) and turns the animator's enter / update / exit notifications into
// finer ones:
//   enter                       OnSLStateEnter
//   update, in this order of checks against the animator's transition status:
//     1. transitioning into this state        OnSLTransitionToStateUpdate
//     2. no transition, after the first frame OnSLStateNoTransitionUpdate
//     3. transitioning, first time this visit OnSLStatePreExit
//     4. no transition, first time this visit OnSLStatePostEnter
//     5. transitioning out of this state      OnSLTransitionFromStateUpdate
//   exit                        OnSLStateExit
// Because check 2 comes before check 4, the no-transition update starts with the update after
// the post-enter one. Updates are passed on only while the animated object is active, and
// nothing is passed on while no behaviour is bound: before Initialise, and once the bound
// component has been destroyed.

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"

namespace folio {

template <class TBehaviour>
class SceneLinkedSMB : public StateMachineBehaviour {
public:
    // Binds every callback of this kind on `animator` to `behaviour` and calls its OnStart.
    static void Initialise(Animator& animator, TBehaviour* behaviour) {
        for (SceneLinkedSMB* smb : animator.GetBehaviours<SceneLinkedSMB>()) {
            smb->m_LinkedBehaviour = behaviour;
            smb->OnStart(animator);
        }
    }

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) final {
        if (!m_LinkedBehaviour) return;
        m_FirstFrameHappened = false;
        OnSLStateEnter(animator, info, layer);
    }

    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) final {
        if (!m_LinkedBehaviour || !animator.gameObject()->activeInHierarchy()) return;
        const bool inTransition = animator.IsInTransition(layer);
        if (inTransition && animator.GetNextAnimatorStateInfo(layer).fullPathHash == info.fullPathHash)
            OnSLTransitionToStateUpdate(animator, info, layer);
        if (!inTransition && m_FirstFrameHappened) OnSLStateNoTransitionUpdate(animator, info, layer);
        if (inTransition && !m_LastFrameHappened && m_FirstFrameHappened) {
            m_LastFrameHappened = true;
            OnSLStatePreExit(animator, info, layer);
        }
        if (!inTransition && !m_FirstFrameHappened) {
            m_FirstFrameHappened = true;
            OnSLStatePostEnter(animator, info, layer);
        }
        if (inTransition && animator.GetCurrentAnimatorStateInfo(layer).fullPathHash == info.fullPathHash)
            OnSLTransitionFromStateUpdate(animator, info, layer);
    }

    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) final {
        if (!m_LinkedBehaviour) return;
        m_LastFrameHappened = false;
        OnSLStateExit(animator, info, layer);
    }

    TBehaviour* linkedBehaviour() const { return m_LinkedBehaviour.get(); }

protected:
    virtual void OnStart(Animator&) {}
    virtual void OnSLStateEnter(Animator&, const AnimatorStateInfo&, int) {}
    virtual void OnSLTransitionToStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
    virtual void OnSLStatePostEnter(Animator&, const AnimatorStateInfo&, int) {}
    virtual void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo&, int) {}
    virtual void OnSLStatePreExit(Animator&, const AnimatorStateInfo&, int) {}
    virtual void OnSLTransitionFromStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
    virtual void OnSLStateExit(Animator&, const AnimatorStateInfo&, int) {}

    // The figure's behaviour component; it may go before the animator that owns this callback.
    Ref<TBehaviour> m_LinkedBehaviour;
    bool m_FirstFrameHappened = false;
    bool m_LastFrameHappened = false;
};

}  // namespace folio
