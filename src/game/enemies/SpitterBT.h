#pragma once
// The stationary shooter's mind: a behaviour tree ticked once per frame that drives its
// EnemyBehaviour. Without a target it scans once per frame. With one, over at least five
// frames: keep sight of it, face it, set "Shooting", note where it stands, and wait until the
// state machine's first layer is in "Attack"; that state's clip event calls
// EnemyBehaviour::Shooting, which fires at the noted place. The fire rate is the animation's.
//
// Each enabling appends the two branches to the same root again, which then cycles through the
// repeated pair in order: harmless, since only one of the pair's conditions holds at a time.

#include "engine/behaviour/BehaviourTree.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Animator;
class EnemyBehaviour;

class SpitterBT : public Component {
    FOLIO_TYPE(SpitterBT)
public:
    void OnEnable() override;
    void Update() override;

    const bt::Root& tree() const { return m_Ai; }

private:
    Ref<Animator> m_Animator;
    Ref<EnemyBehaviour> m_EnemyBehaviour;
    bt::Root m_Ai;
};

}  // namespace folio
