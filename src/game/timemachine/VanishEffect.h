#pragma once
// An effect that removes its object once it has played: when the particle system on the object
// has stopped, or after `lifetime` scaled seconds at the latest.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class VanishEffect final : public Component {
    FOLIO_TYPE(VanishEffect)
public:
    float lifetime = 2;

    void Update() override;
    void OnParticleSystemStopped() override;

private:
    float m_Age = 0;
};

}  // namespace folio
