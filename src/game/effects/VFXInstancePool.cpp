/*
 * Wakes, stops and places one pooled effect. SetReferences must run first: it caches the parts
 * found under the instance's object, and the other methods work only through those references,
 * skipping any that are empty.
 */
#include "effects/VFXInstancePool.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace folio {

FOLIO_REGISTER(VFXInstancePool) {
    type.Field("template", &VFXInstancePool::m_template);
    type.Field("initialPoolCount", &VFXInstancePool::m_initialPoolCount);
}

void VFXInstance::SetReferences() {
    GameObject* go = instance.get();
    if (!go) return;
    transform = go->transform();
    animator = go->GetComponentInChildren<Animator>(true);
    audioSource = go->GetComponentInChildren<AudioSource>(true);
    std::vector<ParticleSystem*> systems;
    go->GetComponentsInChildren(systems, true);
    particleSystems.assign(systems.begin(), systems.end());
}

void VFXInstance::WakeUp() {
    GameObject* go = instance.get();
    if (!go) return;
    go->SetActive(true);
    for (const auto& system : particleSystems)
        if (ParticleSystem* p = system.get()) p->Play();
    // Replays the current state from time 0; otherwise a reused instance could resume its
    // animation partway through.
    if (Animator* a = animator.get()) a->Play(a->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, 0);
    if (AudioSource* audio = audioSource.get()) audio->Play();
}

// Reverses the order of WakeUp: the parts are stopped while the object is still active, and the
// object is deactivated last.
void VFXInstance::Sleep() {
    for (const auto& system : particleSystems)
        if (ParticleSystem* p = system.get()) p->Stop();
    if (AudioSource* audio = audioSource.get()) audio->Stop();
    if (GameObject* go = instance.get()) go->SetActive(false);
}

void VFXInstance::SetPosition(Vector3 position) {
    // Local, so the position is relative to the object the instance hangs under.
    if (Transform* t = transform.get()) t->SetLocalPosition(position);
}

}  // namespace folio
