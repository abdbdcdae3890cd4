#pragma once
// Turns the whole page upside down. There is no change to the physics' gravity: every object the
// inverter knows is turned half round the world origin instead, so what stood on the floor now
// hangs from the ceiling and falls back down. Crates are turned back upright and stopped, moving
// platforms mirror their paths, the player is set down on her new floor, one of the two dust
// lists plays (the floor's when the page was upright, the ceiling's when it flips back), the
// inverter turns itself (the follow camera's up follows it) and the live input starts, or stops,
// reading its axes negated so that "right" stays right on the screen.
//
// One inverter per page; every portal passage of Juno flips the page while its object is active.
// Objects join through GravityInvertible (or the portal holder, for its two portals) before
// their first frame, or by being listed in `objectsToRotate` in the scene; nothing ever leaves.
// An object joins once, however many ways it is named.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class AudioSource;

class MovingPlatform;
class ParticleSystem;

class GravityInverter final : public Component {
    FOLIO_TYPE(GravityInverter)
public:
    // The page's inverter, or null.
    static GravityInverter* Instance() { return s_Instance.get(); }

    // -- set in the scene --
    // Turned about the world origin on every flip.
    std::vector<Ref<GameObject>> objectsToRotate;
    // Played on a flip from upright, and on a flip back.
    std::vector<Ref<ParticleSystem>> floorDust;
    std::vector<Ref<ParticleSystem>> cerlingDust;
    // Played on every flip: the page turning over.
    Ref<AudioSource> turnAudio;
    // The page's tiles (the object tagged "Tilemap"), their sketch and the sheet of paper under
    // them turn too: a map cannot list its own tile layers, nor the level template's parts.
    bool turnsTilemap = true;

    // -- state: the registered crates and platforms --
    std::vector<Ref<GameObject>> boxes;
    std::vector<Ref<MovingPlatform>> movingPlatforms;

    // Makes `obj` turn with the page from now on. Without an inverter, or while its object is
    // inactive, nothing (the object stays out for good).
    static void AddObjectToInvert(GameObject& obj);
    // Flips the page if it has an inverter whose object is active.
    static void InvertIfNeed();

    // The flip, whether or not the object is active.
    void Invert();
    // The page is upside down (the inverter stands on its head).
    bool IsInverted() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Add(GameObject& obj);
    static Ref<GravityInverter> s_Instance;
};

// Makes its object turn with the page: registers it with the inverter before its first frame.
class GravityInvertible final : public Component {
    FOLIO_TYPE(GravityInvertible)
public:
    void Start() override;
};

}  // namespace folio
