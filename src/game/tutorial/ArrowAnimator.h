#pragma once
// Shows another object once the particle effect on its own object has played out: the sketched
// arrow draws itself with a trail of pencil dust, then the still arrow takes over.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class ArrowAnimator : public Component {
    FOLIO_TYPE(ArrowAnimator)
public:
    Ref<GameObject> objToEnable;

    void OnParticleSystemStopped() override;
};

}  // namespace folio
