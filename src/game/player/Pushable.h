#pragma once
// A crate: a dynamic body Juno pushes by walking into it and pulls by holding down and walking
// away from it. While she does, she stands at one of its two standing points and the crate
// follows her own horizontal step (PlayerCharacterBase::MovePushable). A crate keeps its
// balancer child upright, draws itself in front of a crate it stands on, and once it has
// touched water it never slides sideways again. It is Portable, so it passes through portals.
//
// Its AudioSource sounds the push: the start clip when Juno takes hold, the loop clip once that
// is over and the crate moves, and the end clip when she lets go (which silences the loop).

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "portals/Portable.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace folio {

class AudioSource;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
class Transform;

class Pushable : public Portable {
    FOLIO_TYPE(Pushable)
public:
    static constexpr int k_ContactBufferSize = 16;

    // Where Juno stands to push the crate right (at its left side) and left (at its right side).
    Ref<Transform> playerPushingRightPosition;
    Ref<Transform> playerPushingLeftPosition;
    // Which side of Juno the crate is on is judged from this point.
    Ref<Transform> pushablePosition;
    // A child kept upright while the crate tumbles.
    Ref<Transform> balancer;
    // Plays the push sounds; none: the crate is silent.
    Ref<AudioSource> pushableAudioSource;
    AudioClipHandle startingPushClip, loopPushClip, endPushClip;

    // Plays the start clip once.
    void StartPushing();
    // Plays the end clip once, in place of whatever the source was sounding.
    void EndPushing();
    // Shifts the crate at once, outside the simulation; a frozen axis does not move, and it stops
    // short of a wall ahead. Starts the loop clip when the source has fallen silent. Returns the
    // shift it took.
    Vector2 Move(Vector2 movement);
    bool Grounded() const { return m_Grounded; }

    void Awake() override;
    void FixedUpdate() override;

    // How much of a sideways step of `dx` the crate can take before the solid ground ahead.
    float ClearStep(float dx) const;

private:
    // The crate that owns `collider`, from the cache of crate colliders; null when unknown or
    // when that crate is gone.
    static Pushable* FromCollider(const Collider2D* collider);
    void Balance();
    void UpdateGrounding();
    void StopInWater();
    void PlayPushSound(const AudioClipHandle& clip, bool loop);
    // The cache is filled by the first crate that finds it holding no living crate: once per
    // level, so stacked crates of a later level are drawn in order too.
    static void FillPushableCache();

    SpriteRenderer* m_SpriteRenderer = nullptr;
    Rigidbody2D* m_Rigidbody2D = nullptr;
    bool m_Grounded = false;
    std::vector<Ref<Collider2D>> m_WaterColliders;

    static std::array<ContactPoint2D, k_ContactBufferSize> s_ContactPointBuffer;
    // Collider instance id to its crate. Ids are never reused, so a stale entry reads as gone.
    static std::unordered_map<int, Ref<Pushable>> s_PushableCache;
};

}  // namespace folio
