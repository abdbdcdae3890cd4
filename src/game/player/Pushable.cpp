/*
 * Runs a crate that physics drops and tumbles but that a push moves directly. Awake gathers the
 * components and water colliders and sees that the collider-to-crate map shared by all crates is
 * filled. Each fixed step then rights the balancer, reads the contacts to learn whether the crate
 * stands on something and which crate it must be drawn over, and freezes its sideways axis in
 * water. Move is the separate path for a push: it drops frozen axes, lets ClearStep trim the step
 * at a wall and sets the position. The freeze made in water therefore stops later pushes as well.
 */
#include "player/Pushable.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/WaterArea.h"

#include <cmath>

namespace folio {

namespace {
// The angle about the view axis, in 0 to 360 degrees.
float ViewAngle(const Transform& t) {
    // fmod keeps the sign of its input, so a negative result is lifted by a full turn: -30 becomes
    // 330, and 370 becomes 10.
    const float angle = std::fmod(t.eulerAngles().z, 360.0f);
    return angle < 0 ? angle + 360.0f : angle;
}
}  // namespace

FOLIO_REGISTER(Pushable) {
    type.Base<Portable>();
    type.Field("playerPushingRightPosition", &Pushable::playerPushingRightPosition);
    type.Field("playerPushingLeftPosition", &Pushable::playerPushingLeftPosition);
    type.Field("pushablePosition", &Pushable::pushablePosition);
    type.Field("balancer", &Pushable::balancer);
    type.Field("pushableAudioSource", &Pushable::pushableAudioSource);
    type.Field("startingPushClip", &Pushable::startingPushClip);
    type.Field("loopPushClip", &Pushable::loopPushClip);
    type.Field("endPushClip", &Pushable::endPushClip);
    type.Property<bool>(
        "Grounded", [](const Pushable& p) { return p.Grounded(); },
        [](Pushable&, bool) { throw FieldError{"Grounded is read-only"}; });
    type.Operation("StartPushing", &Pushable::StartPushing);
    type.Operation("EndPushing", &Pushable::EndPushing);
}

// One scratch buffer serves all crates. Its contents mean something only within a single
// UpdateGrounding call, so nothing may keep a reference into it.
std::array<ContactPoint2D, Pushable::k_ContactBufferSize> Pushable::s_ContactPointBuffer{};
std::unordered_map<int, Ref<Pushable>> Pushable::s_PushableCache;

void Pushable::Awake() {
    m_SpriteRenderer = GetComponent<SpriteRenderer>();
    m_Rigidbody2D = GetComponent<Rigidbody2D>();
    FillPushableCache();
    // The water list is built once, here, from the areas active at this moment; the fixed steps
    // only read it.
    m_WaterColliders.clear();
    for (WaterArea* water : WaterArea::Active())
        if (Collider2D* collider = water->GetComponent<Collider2D>()) m_WaterColliders.emplace_back(collider);
}

void Pushable::FillPushableCache() {
    for (const auto& [id, crate] : s_PushableCache)
        if (crate) return;
    // Reached only when no entry leads to a living crate, so everything dropped here is stale.
    s_PushableCache.clear();
    for (Pushable* crate : FindObjectsOfType<Pushable>()) {
        std::vector<Collider2D*> colliders;
        crate->gameObject()->GetComponents(colliders);
        // A crate with several colliders gets one entry for each, so a contact with any of them
        // finds it.
        for (Collider2D* collider : colliders) s_PushableCache[collider->GetInstanceID()] = crate;
    }
}

Pushable* Pushable::FromCollider(const Collider2D* collider) {
    if (!collider) return nullptr;
    const auto it = s_PushableCache.find(collider->GetInstanceID());
    return it == s_PushableCache.end() ? nullptr : it->second.get();
}

void Pushable::FixedUpdate() {
    Balance();
    UpdateGrounding();
    StopInWater();
}

void Pushable::Balance() {
    // A tilt of -30 degrees reads as 330 and so passes the same check as a tilt to the other side.
    // Only the balancer is turned; the crate's own rotation is untouched.
    if (Transform* upright = balancer.get(); upright && ViewAngle(*transform()) > 1.0f)
        upright->SetRotation(Quaternion::identity());
}

void Pushable::UpdateGrounding() {
    // Grounding is worked out afresh in each step, so a crate without a supporting contact, or
    // without a body, reads as not grounded.
    m_Grounded = false;
    if (!m_Rigidbody2D) return;
    const int count = m_Rigidbody2D->GetContacts(s_ContactPointBuffer.data(), k_ContactBufferSize);
    for (int i = 0; i < count; ++i) {
        const ContactPoint2D& contact = s_ContactPointBuffer[static_cast<size_t>(i)];
        // A normal with y above 0.9 lies within about 26 degrees of straight up, so walls and
        // steep slopes do not count as ground.
        if (contact.normal.y <= 0.9f) continue;
        m_Grounded = true;
        const Pushable* below = FromCollider(contact.collider);
        // One above the crate below: if the bottom crate of a stack has order 0, the next takes 1
        // and the third 2. With several crates underneath, the last contact read decides.
        if (below && m_SpriteRenderer && below->m_SpriteRenderer)
            m_SpriteRenderer->sortingOrder = below->m_SpriteRenderer->sortingOrder + 1;
    }
}

void Pushable::StopInWater() {
    if (!m_Rigidbody2D) return;
    for (const Ref<Collider2D>& water : m_WaterColliders) {
        if (!water || !m_Rigidbody2D->IsTouching(water.get())) continue;
        // The flag is added to the constraints already set, so those stay in force, and the
        // vertical axis is not frozen by this. Nothing in this class takes the flag off again.
        m_Rigidbody2D->SetConstraints(m_Rigidbody2D->constraints() | RigidbodyConstraints2D::FreezePositionX);
    }
}

void Pushable::PlayPushSound(const AudioClipHandle& clip, bool loop) {
    AudioSource* source = pushableAudioSource.get();
    if (!source) return;
    // Set on every call because the source is shared: after the loop clip it would still be
    // looping, and the end clip would repeat.
    source->loop = loop;
    source->clip = clip;
    source->Play();
}

void Pushable::StartPushing() { PlayPushSound(startingPushClip, false); }

void Pushable::EndPushing() { PlayPushSound(endPushClip, false); }

// The step is put straight onto the body, so walls are not in its way by themselves: pushed into
// one, the crate would sink into it and be squeezed out through the floor. It stops at the
// first solid ahead of its side instead, a hair short.
float Pushable::ClearStep(float dx) const {
    const Collider2D* box = GetComponent<Collider2D>();
    // Without a collider there is no side to measure from, so the step is passed through uncut.
    if (!box || dx == 0) return dx;
    constexpr float k_Skin = 0.01f;
    const Bounds b = box->bounds();
    const float side = dx > 0 ? b.max().x : b.min().x;
    const Vector2 direction = dx > 0 ? Vector2::right() : Vector2::left();
    const LayerMask solids = LayerMask::GetMask({"Platform"});
    float room = std::abs(dx);
    // Three rays cover the bottom, middle and top of the side. The outer two are set in by 0.05 so
    // that they do not run along the floor or a ceiling.
    for (const float y : {b.min().y + 0.05f, b.center.y, b.max().y - 0.05f}) {
        // From just inside its side, so a wall already touching is found at once.
        const Vector2 from{side - direction.x * k_Skin, y};
        // The ray starts k_Skin inside the side and is lengthened by as much. With the side at 2,
        // a wall at 2.05 and a step of 0.1, it starts at 1.99 and hits at 0.06; less two skins
        // that leaves 0.04, so the crate stops 0.01 short. A wall already touching gives a
        // negative value, which is raised to 0.
        const RaycastHit2D hit = Physics2D::Raycast(from, direction, room + k_Skin, solids);
        if (hit && hit.collider != box) room = std::max(0.0f, std::min(room, hit.distance - 2 * k_Skin));
    }
    return dx > 0 ? room : -room;
}

Vector2 Pushable::Move(Vector2 movement) {
    if (!m_Rigidbody2D) return Vector2::zero();
    // A teleport ignores the body's constraints, so the frozen axes are honoured here.
    const RigidbodyConstraints2D frozen = m_Rigidbody2D->constraints();
    if (HasConstraint(frozen, RigidbodyConstraints2D::FreezePositionX)) movement.x = 0;
    if (HasConstraint(frozen, RigidbodyConstraints2D::FreezePositionY)) movement.y = 0;
    // Done after the frozen axes are cleared, so a frozen crate casts no rays. Only the sideways
    // part is checked against walls.
    movement.x = ClearStep(movement.x);
    m_Rigidbody2D->SetPosition(m_Rigidbody2D->position() + movement);
    // The start clip does not loop, so the source falls silent when it ends and the next Move
    // begins the loop. From then on isPlaying holds this back until EndPushing swaps the clip.
    if (const AudioSource* source = pushableAudioSource.get(); source && !source->isPlaying())
        PlayPushSound(loopPushClip, true);
    return movement;
}

}  // namespace folio
