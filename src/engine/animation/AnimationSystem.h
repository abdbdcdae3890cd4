#pragma once
// Drives every enabled Animator in the phase of the frame loop its update mode asks for:
// Normal ones once per rendered frame with the scaled frame time (after the updates, routines and
// timed calls), Physics ones once per physics step with fixedDeltaTime (after FixedUpdate, before
// the physics world steps). Animators add themselves when enabled and leave when disabled; within
// a phase they update in the order they were enabled. The module is created on first use.

#include "engine/core/Engine.h"

#include <cstddef>
#include <vector>

namespace folio {

class Animator;
enum class AnimatorUpdateMode;

class AnimationSystem final : public EngineModule {
public:
    // Safe from inside an update: an animator added then first updates in the next phase, one
    // removed is skipped at once.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t animatorCount() const;

    void OnFixedAnimate(float dt) override;
    void OnAnimate(float dt) override;

private:
    void Run(AnimatorUpdateMode mode, float dt);

    std::vector<Animator*> m_animators;  // null slots are removals made during a run
    bool m_running = false;
};

}  // namespace folio
