/*
 * Adds up the object's age and destroys the object at the limit, unless the particle system's stop
 * callback does so first; a lifetime of 0 removes it at the first update.
 */
#include "timemachine/VanishEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace folio {

FOLIO_REGISTER(VanishEffect) { type.Field("lifetime", &VanishEffect::lifetime); }

void VanishEffect::Update() {
    m_Age += Time::deltaTime();
    if (m_Age >= lifetime) Object::Destroy(gameObject());
}

void VanishEffect::OnParticleSystemStopped() { Object::Destroy(gameObject()); }

}  // namespace folio
