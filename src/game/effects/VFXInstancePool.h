#pragma once
// Pools of short visual effects, one per effect template (see VFXController.h). An instance wakes
// by activating its object and playing what it has: every particle system under it, its first
// animator from the start, its first audio source. It sleeps by stopping them and deactivating.

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ObjectPool.h"

#include <vector>

namespace folio {

class Animator;
class AudioSource;
class ParticleSystem;
class VFXInstancePool;

class VFXInstance : public PoolObject<VFXInstancePool, VFXInstance> {
public:
    // Game time at which the controller returns it.
    float expires = 0;
    Ref<Animator> animator;
    Ref<AudioSource> audioSource;
    std::vector<Ref<ParticleSystem>> particleSystems;
    Ref<Transform> transform;
    // Followed each frame until it expires; none keeps the instance where it was put.
    Ref<Transform> parent;

    void SetReferences() override;
    void WakeUp() override;
    void Sleep() override;
    void SetPosition(Vector3 position);
};

class VFXInstancePool : public ObjectPool<VFXInstancePool, VFXInstance> {
    FOLIO_TYPE(VFXInstancePool)
};

}  // namespace folio
