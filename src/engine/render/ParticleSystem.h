#pragma once
// A small particle emitter, simulated in its component Update with the scaled frame time (so it
// runs, and pauses, with the game, headless runs included).
//
// Playing emits `burstCount` particles at once, then `emissionRate` per second for `duration`
// seconds (for ever while `looping`). Each particle starts within `shapeRadius` of the object,
// moving at `startSpeed` in a direction up to half of `spreadAngle` either side of the object's
// up, lives `startLifetime` seconds, falls with `gravityModifier` × 9.81 units/s², and runs from
// `startColor` and `startSize` to `endColor` and `startSize` × `endSizeScale`. When emission has
// ended (by its duration or by Stop) and the last particle has died, the system stops and the
// components of its object get OnParticleSystemStopped.
//
// Data fields: "duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize",
// "endSizeScale", "startColor", "endColor", "emissionRate", "burstCount", "spreadAngle",
// "shapeRadius", "gravityModifier", "maxParticles", "sprite" (frame name, "" for flat squares),
// "worldSpace" (particles stay where they were emitted as the object moves), "sortingLayer",
// "sortingOrder". Operations: Play, Stop, Clear, Emit(count).

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBinding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace folio {

class ParticleSystem : public Renderer {
    FOLIO_TYPE(ParticleSystem)
public:
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.15f;
    float endSizeScale = 1;
    Color startColor = Color::white();
    Color endColor = {1, 1, 1, 0};
    float emissionRate = 10;
    int burstCount = 0;
    float spreadAngle = 30;
    float shapeRadius = 0;
    float gravityModifier = 0;
    int maxParticles = 200;
    std::string sprite;
    bool worldSpace = true;

    // Starts emitting from the beginning of a cycle (live particles stay).
    void Play();
    // Ends emission; live particles play out, then the system stops.
    void Stop();
    // Removes every live particle at once.
    void Clear();
    // Emits `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);

    // Emitting, or particles still alive after emission ended.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    // Advances the simulation by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    struct Particle {
        Vector2 position;  // world, or local when not worldSpace
        Vector2 velocity;
        float age = 0;
    };
    float NextRandom();  // 0..1
    void Spawn();
    void FinishIfDone();

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_elapsed = 0;
    float m_emitDebt = 0;
    uint32_t m_random = 0;
    SpriteBinding m_bound;  // what `sprite` named when last drawn
};

}  // namespace folio
