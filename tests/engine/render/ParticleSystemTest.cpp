// The particle system's life: bursts, emission over its duration, and the stop notification.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

// Feeds a particle system hand-picked time steps, or whole engine frames in the gravity case, and
// checks counts, flags and bounds at chosen moments. The fixture builds an inactive object that
// carries the system and a probe counting stop notifications. Activation starts playback, so a
// test changes settings first and calls SetActive(true) afterwards.
class StopProbe : public Component {
    FOLIO_TYPE(StopProbe)
public:
    void OnParticleSystemStopped() override { ++stops; }
    int stops = 0;
};
FOLIO_REGISTER(StopProbe) {}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Dust");
        go->SetActive(false);
        dust = go->AddComponent<ParticleSystem>();
        probe = go->AddComponent<StopProbe>();
        dust->burstCount = 5;
        dust->emissionRate = 10;
        dust->duration = 0.5f;
        dust->startLifetime = 0.3f;
    }

    Engine engine;
    ParticleSystem* dust = nullptr;
    StopProbe* probe = nullptr;
};

TEST_F(ParticleSystemTest, PlaysOutItsDurationThenStopsOnce) {
    dust->gameObject()->SetActive(true);  // plays on awake
    EXPECT_EQ(dust->particleCount(), 5);
    dust->Simulate(0.25f);  // the burst lives on; 2.5 particles are due
    EXPECT_EQ(dust->particleCount(), 7);
    dust->Simulate(0.25f);  // the burst dies; emission ends with the duration
    EXPECT_FALSE(dust->isEmitting());
    EXPECT_TRUE(dust->isPlaying());
    EXPECT_EQ(probe->stops, 0);
    // Particles born up to 0.5 s live 0.3 s, so at 0.9 s the last one is gone; the notification
    // waits for that, not for the end of emission.
    dust->Simulate(0.4f);
    EXPECT_EQ(dust->particleCount(), 0);
    EXPECT_FALSE(dust->isPlaying());
    EXPECT_EQ(probe->stops, 1);
    dust->Simulate(1.0f);
    EXPECT_EQ(probe->stops, 1);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesDie) {
    dust->looping = true;
    dust->gameObject()->SetActive(true);
    dust->Simulate(1.0f);
    EXPECT_TRUE(dust->isEmitting()) << "a looping system emits past its duration";
    dust->Stop();
    EXPECT_EQ(probe->stops, 0);
    // Just over the 0.3 s lifetime, so even a particle born right before Stop() has died.
    dust->Simulate(0.31f);
    EXPECT_EQ(probe->stops, 1);
}

TEST_F(ParticleSystemTest, ParticlesFallWithGravityAndRunWithGameTime) {
    dust->burstCount = 1;
    dust->emissionRate = 0;
    dust->startSpeed = 0;
    dust->gravityModifier = 1;
    dust->startLifetime = 10;
    dust->gameObject()->SetActive(true);
    Rect before, after;
    ASSERT_TRUE(dust->GetWorldBounds(before));
    engine.clock().timeScale = 0;
    engine.RunFrame(0.1f);
    ASSERT_TRUE(dust->GetWorldBounds(after));
    EXPECT_FLOAT_EQ(after.y, before.y) << "paused: nothing moves";
    engine.clock().timeScale = 1;
    engine.RunFrame(0.1f);
    ASSERT_TRUE(dust->GetWorldBounds(after));
    // Speed is updated before position: one 0.1 s step gives -0.981 units/s and then a move of
    // -0.0981. Moving first would give 0.
    EXPECT_NEAR(after.y - before.y, -9.81f * 0.1f * 0.1f, 1e-4f);
}

}  // namespace
}  // namespace folio
