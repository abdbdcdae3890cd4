/*
 * Activates objToEnable from the particle system's stop callback, and does nothing when no object
 * is set.
 */
#include "tutorial/ArrowAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(ArrowAnimator) { type.Field("objToEnable", &ArrowAnimator::objToEnable); }

void ArrowAnimator::OnParticleSystemStopped() {
    if (GameObject* shown = objToEnable.get()) shown->SetActive(true);
}

}  // namespace folio
