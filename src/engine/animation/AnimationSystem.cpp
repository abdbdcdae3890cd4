/*
 * Holds the enabled animators in one list and updates those whose mode matches the phase,
 * tolerating additions and removals made by the updates themselves.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace folio {

void AnimationSystem::Add(Animator& animator) {
    if (std::find(m_animators.begin(), m_animators.end(), &animator) == m_animators.end())
        m_animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (it == m_animators.end()) return;
    // Erasing here would shift later animators under the index in Run and skip one, so the slot is
    // only emptied; Run erases it afterwards.
    if (m_running) *it = nullptr;
    else m_animators.erase(it);
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(std::count_if(m_animators.begin(), m_animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::OnFixedAnimate(float dt) { Run(AnimatorUpdateMode::Physics, dt); }

void AnimationSystem::OnAnimate(float dt) { Run(AnimatorUpdateMode::Normal, dt); }

void AnimationSystem::Run(AnimatorUpdateMode mode, float dt) {
    m_running = true;
    // Indexing up to the starting count survives reallocation by Add.
    const size_t count = m_animators.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = m_animators[i]; a && a->updateMode() == mode) a->Update(dt);
    m_running = false;
    std::erase(m_animators, nullptr);
}

}  // namespace folio
