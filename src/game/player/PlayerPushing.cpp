// Juno's side of crates: finding, pushing and pulling them.

#include "player/PlayerCharacterBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/CharacterController2D.h"
#include "input/PlayerInputBase.h"
#include "player/Pushable.h"

#include <algorithm>
#include <cmath>

namespace folio {

namespace {
// Input counts as a direction only when it is strictly off zero.
constexpr float k_Epsilon = Mathf::Epsilon;
// Farthest a crate's reference point can be from her sideways and still be pushed or pulled, units:
// well beyond a crate's trigger zone (its reference point sits about one unit from her while
// she pushes), well short of anywhere a portal sends it.
constexpr float k_MaxPushReach = 2.0f;

Pushable* CrateOf(const Collider2D* other) { return other ? other->GetComponentInParent<Pushable>() : nullptr; }
}  // namespace

void PlayerCharacterBase::OnTriggerEnter2D(Collider2D* other) {
    if (Pushable* crate = CrateOf(other)) m_CurrentPushables.emplace_back(crate);
}

void PlayerCharacterBase::OnTriggerExit2D(Collider2D* other) {
    // A crate being destroyed may no longer be found; its entry then reads as gone.
    std::erase_if(m_CurrentPushables, [](const Ref<Pushable>& crate) { return !crate; });
    Pushable* crate = CrateOf(other);
    if (!crate) return;
    if (auto it = std::find(m_CurrentPushables.begin(), m_CurrentPushables.end(), crate);
        it != m_CurrentPushables.end())
        m_CurrentPushables.erase(it);
}

Pushable* PlayerCharacterBase::FindPushable(float v, bool pulling) const {
    const Vector2 at(m_Transform->position());
    const float px = at.x;
    for (const Ref<Pushable>& ref : m_CurrentPushables) {
        Pushable* crate = ref.get();
        if (!crate) continue;
        const Transform* reference = crate->pushablePosition ? crate->pushablePosition.get() : crate->transform();
        // A crate that has just gone through a portal is still listed until its trigger's exit
        // arrives after the next step; snapping to it then would carry her through the level.
        if (std::fabs(reference->position().x - at.x) > k_MaxPushReach) continue;
        const float bx = reference->position().x;
        const bool intoIt = (bx < px && v < -k_Epsilon) || (bx > px && v > k_Epsilon);
        const bool awayFromIt = (v > k_Epsilon && bx < px) || (bx > px && v < -k_Epsilon);
        if (pulling ? awayFromIt : intoIt) return crate;
    }
    return nullptr;
}

void PlayerCharacterBase::SnapToStandingPoint(const Transform* stand, const Pushable* pushed) {
    if (!stand || !m_CharacterController2D) return;
    Rigidbody2D* body = m_CharacterController2D->rigidbody2D();
    const float y = body ? body->position().y : m_Transform->position().y;
    // Inside a physics step the motor has already planned this step's move from where she
    // was. She makes its sideways part at once from the standing point, so that a crate that
    // follows her step never starts the simulation inside her (her sweep would stop her there
    // and the crate would be thrown back); the sweep takes the rest of the move.
    Vector2 step = Time::inFixedTimeStep() ? m_CharacterController2D->Velocity() * Time::deltaTime() : Vector2{};
    // A crate she pushes goes no further than the wall ahead of it, and so does she.
    if (pushed) step.x = pushed->ClearStep(step.x);
    const Vector2 at{stand->position().x + step.x, y};
    m_CharacterController2D->Teleport(at);
    if (body && Time::inFixedTimeStep()) body->MovePosition(at + Vector2{0, step.y});
}

void PlayerCharacterBase::ReleasePushable(Pushable* previous) {
    if (!previous || previous == m_CurrentPushable.get() || previous != m_SoundingPushable.get()) return;
    previous->EndPushing();
    m_SoundingPushable = nullptr;
}

void PlayerCharacterBase::CheckForPushing() {
    Pushable* previous = m_CurrentPushable.get();
    m_CurrentPushable = nullptr;
    bool pushing = false;
    if (!m_CurrentPushables.empty() && input) {
        const float v = input->GetHorizontal().Value;
        if (Pushable* crate = FindPushable(v, false)) {
            m_CurrentPushable = crate;
            SnapToStandingPoint(
                v > k_Epsilon ? crate->playerPushingRightPosition.get() : crate->playerPushingLeftPosition.get(),
                crate);
            pushing = true;
        }
    }
    m_LastPushedPushable = m_CurrentPushable;
    ReleasePushable(previous);
    if (m_Animator) m_Animator->SetBool(m_HashPushingPara, pushing);
}

void PlayerCharacterBase::CheckForPulling() {
    Pushable* previous = m_CurrentPushable.get();
    m_IsPulling = false;
    m_CurrentPushable = nullptr;
    bool pulling = false;
    if (!m_CurrentPushables.empty() && input) {
        const InputAxis& horizontal = input->GetHorizontal();
        const InputAxis& vertical = input->GetVertical();
        const float v = horizontal.Value;
        Pushable* crate = horizontal.ReceivingInput && vertical.ReceivingInput && vertical.Value < 0
                              ? FindPushable(v, true)
                              : nullptr;
        if (crate) {
            m_IsPulling = true;
            m_CurrentPushable = crate;
            // She stays on the near side of the crate.
            SnapToStandingPoint(v > k_Epsilon ? crate->playerPushingLeftPosition.get()
                                              : crate->playerPushingRightPosition.get());
            pulling = true;
        }
    }
    ReleasePushable(previous);
    if (m_Animator) m_Animator->SetBool(m_HashPullingPara, pulling);
}

void PlayerCharacterBase::MovePushable() {
    Pushable* crate = m_CurrentPushable.get();
    if (!crate || !crate->Grounded()) return;
    const float dt = Time::deltaTime();
    const Vector2 moved = crate->Move(Vector2{m_MoveVector.x, 0} * dt);
    // She goes no further than the crate: pressed on against a crate a wall holds, her body
    // would squeeze it out of its place.
    if (dt > 0) m_MoveVector.x = moved.x / dt;
    m_SoundingPushable = crate;
}

void PlayerCharacterBase::StartPushing() {
    // Entering the pushing state comes one update after the pull check let go of the crate.
    Pushable* crate = m_CurrentPushable ? m_CurrentPushable.get() : m_LastPushedPushable.get();
    if (!crate) return;
    crate->StartPushing();
    m_SoundingPushable = crate;
}

}  // namespace folio
