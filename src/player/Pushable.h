#pragma once
// A crate: a dynamic body Juno pushes by walking into it and pulls by holding down and walking
// away from it. While she does, she stands at one of its two standing points and the crate
// follows her own horizontal step (PlayerCharacterBase::MovePushable). A crate keeps its
// balancer child upright, draws itself in front of a crate it stands on, and once it has
// touched water it never slides sideways again. It is Portable, so it passes through portals.

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "portals/Portable.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace folio {

class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
class Transform;

// A sound clip, by name.
struct SoundClip {
    std::string name;
};

// Where a crate's sounds would play. Folio has no audio engine yet, so playing is silent; the
// source only remembers what it was last asked to play. A one-shot has no known length here,
// so it counts as finished at once; a loop plays until the next Play.
class SoundSource {
public:
    SoundClip clip;
    bool loop = false;

    void Play() { m_Playing = loop; }
    bool isPlaying() const { return m_Playing; }

private:
    bool m_Playing = false;
};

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
    SoundSource pushableAudioSource;
    SoundClip startingPushClip, loopPushClip, endPushClip;

    void StartPushing();
    void EndPushing();
    // Shifts the crate at once, outside the simulation; a frozen axis does not move.
    void Move(Vector2 movement);
    bool Grounded() const { return m_Grounded; }

    void Awake() override;
    void FixedUpdate() override;

private:
    // The crate that owns `collider`, from the cache of crate colliders; null when unknown or
    // when that crate is gone.
    static Pushable* FromCollider(const Collider2D* collider);
    void Balance();
    void UpdateGrounding();
    void StopInWater();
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
