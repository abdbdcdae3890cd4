/*
 * Simulates particles and draws each as an upright square. Update calls Simulate, which ages and
 * moves the live particles, removes the expired ones, then adds new ones through Emit and Spawn.
 * m_emitting says whether new ones are due; m_playing lasts until the final particle is gone, when
 * FinishIfDone clears it and tells the object's components. Positions are world or local by
 * worldSpace, so Spawn, GetWorldBounds and Draw must agree on it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentCalls.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace folio {

FOLIO_REGISTER(ParticleSystem) {
    type.Base<Renderer>();
    type.Field("duration", &ParticleSystem::duration);
    type.Field("looping", &ParticleSystem::looping);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("startLifetime", &ParticleSystem::startLifetime);
    type.Field("startSpeed", &ParticleSystem::startSpeed);
    type.Field("startSize", &ParticleSystem::startSize);
    type.Field("endSizeScale", &ParticleSystem::endSizeScale);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field("endColor", &ParticleSystem::endColor);
    type.Field("emissionRate", &ParticleSystem::emissionRate);
    type.Field("burstCount", &ParticleSystem::burstCount);
    type.Field("spreadAngle", &ParticleSystem::spreadAngle);
    type.Field("shapeRadius", &ParticleSystem::shapeRadius);
    type.Field("gravityModifier", &ParticleSystem::gravityModifier);
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Field("sprite", &ParticleSystem::sprite);
    type.Field("worldSpace", &ParticleSystem::worldSpace);
    type.Operation("Play", &ParticleSystem::Play);
    type.Operation("Stop", &ParticleSystem::Stop);
    type.Operation("Clear", &ParticleSystem::Clear);
    type.Operation("Emit", &ParticleSystem::Emit);
}

namespace {
constexpr float k_Gravity = 9.81f;
}

void ParticleSystem::OnEnable() {
    // A stream of its own, so that effects never shift the game's random numbers.
    if (m_random == 0) m_random = 0x9E3779B9u ^ static_cast<uint32_t>(GetInstanceID());
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

float ParticleSystem::NextRandom() {
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
    // 1.
    return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    m_playing = m_emitting = true;
    m_elapsed = 0;
    m_emitDebt = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    m_emitting = false;
    FinishIfDone();
}

void ParticleSystem::Clear() {
    m_particles.clear();
    if (!m_emitting) FinishIfDone();
}

// Particles beyond maxParticles are dropped, not put off. Emitting while stopped leaves m_playing
// false, so no OnParticleSystemStopped follows when those particles die.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const Transform* t = transform();
    const float turn = (NextRandom() - 0.5f) * spreadAngle * Mathf::Deg2Rad;
    // Local particles use the plain up axis, since Draw applies the object's transform to their
    // positions later.
    const Vector2 up = worldSpace ? Vector2(t->up()).normalized() : Vector2::up();
    const Vector2 dir{up.x * std::cos(turn) - up.y * std::sin(turn), up.x * std::sin(turn) + up.y * std::cos(turn)};
    // The square root spreads particles evenly over the disc: the inner half of the radius is a
    // quarter of the area, and a quarter of the draws (below 0.25) land there.
    const float angle = NextRandom() * 2 * Mathf::PI, radius = shapeRadius * std::sqrt(NextRandom());
    const Vector2 offset{std::cos(angle) * radius, std::sin(angle) * radius};
    const Vector2 origin = worldSpace ? Vector2(t->position()) : Vector2::zero();
    m_particles.push_back(Particle{origin + offset, dir * startSpeed, 0});
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravityModifier * k_Gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so expired particles make room under maxParticles and new ones start
    // the next step at age 0, not yet moved.
    std::erase_if(m_particles, [&](const Particle& p) { return p.age >= startLifetime; });
    if (m_emitting) {
        m_elapsed += dt;
        // Carries the fraction of a particle between steps. At a rate of 10 and dt 0.016 each step
        // adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
        m_emitDebt += emissionRate * dt;
        const int due = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(due);
        Emit(due);
        // Tested after emitting, so the step that crosses the duration still emits for its whole
        // dt.
        if (!looping && m_elapsed >= duration) m_emitting = false;
    }
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (!m_playing || m_emitting || !m_particles.empty()) return;
    // Cleared before the callbacks, so one that calls Stop or Clear does not set them off again,
    // and one that calls Play leaves the system playing.
    m_playing = false;
    CallComponents(*gameObject(), [](Component& c) { c.OnParticleSystemStopped(); });
}

bool ParticleSystem::GetWorldBounds(Rect& out) const {
    if (m_particles.empty()) return false;
    const Transform* t = transform();
    auto world = [&](Vector2 p) { return worldSpace ? p : Vector2(t->TransformPoint(p)); };
    Vector2 lo = world(m_particles[0].position), hi = lo;
    for (const Particle& p : m_particles) {
        const Vector2 w = world(p.position);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    // A square reaches half its size from its centre, so the largest full size covers it: size
    // 0.15 growing to double pads by 0.3 and reaches 0.15.
    const float pad = startSize * std::max(1.0f, endSizeScale);
    out = {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
    return true;
}

void ParticleSystem::Draw(RenderContext& context) {
    if (m_particles.empty()) return;
    const Texture* image = nullptr;
    Rect uv{0, 0, 1, 1};
    if (!sprite.empty() && !context.SpriteImage(*this, m_bound, sprite, image, uv)) return;
    const Transform* t = transform();
    DrawList& list = context.list();
    list.Begin(sortingLayerIndex(), sortingOrder, image);
    const std::array<Vector2, 4> uvs{
        Vector2{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    for (const Particle& p : m_particles) {
        const float life = Mathf::Clamp01(p.age / std::max(startLifetime, 1e-4f));
        const Color c{Mathf::Lerp(startColor.r, endColor.r, life), Mathf::Lerp(startColor.g, endColor.g, life),
                      Mathf::Lerp(startColor.b, endColor.b, life), Mathf::Lerp(startColor.a, endColor.a, life)};
        const float h = startSize * Mathf::Lerp(1, endSizeScale, life) * 0.5f;
        // Just the centre goes through the transform, so the object's rotation and scale do not
        // turn or resize the squares.
        const Vector2 at = worldSpace ? p.position : Vector2(t->TransformPoint(p.position));
        list.AddQuad({at + Vector2{-h, -h}, at + Vector2{h, -h}, at + Vector2{h, h}, at + Vector2{-h, h}}, uvs,
                     Color32::From(c));
    }
}

}  // namespace folio
