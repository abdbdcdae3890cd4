/*
 * Checks how frame time turns into fixed steps and into the values of Time. A component counts its
 * FixedUpdate calls and tests the clock inside them, while the test compares totals after the last
 * frame.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

class StepCounter final : public Component {
public:
    void FixedUpdate() override {
        ++steps;
        EXPECT_TRUE(Time::inFixedTimeStep());
        EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
    int steps = 0;
};

TEST(Time, PhysicsStepsFollowScaledClampedFrameTime) {
    struct Case {
        const char* what;
        float frame;
        int frames;
        float timeScale;
        int steps;
        float deltaTime;  // of the last frame
    };
    // The step is 0.02 s: one second gives 50, and ten frames of 0.02 s at half speed give 0.1 s,
    // so 5. A frame of 1 s is cut to 1/3 s, which holds 16 whole steps.
    const Case cases[] = {
        {"sixty frames of 1/60 s", 1.0f / 60, 60, 1, 50, 1.0f / 60},
        {"paused", 1.0f / 60, 60, 0, 0, 0},
        {"half speed", 0.02f, 10, 0.5f, 5, 0.01f},
        {"one frame of a second is clamped to 1/3 s", 1.0f, 1, 1, 16, 1.0f / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto* counter = GameObject::Create()->AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) engine.RunFrame(c.frame);

        EXPECT_EQ(counter->steps, c.steps);
        EXPECT_FALSE(Time::inFixedTimeStep());
        EXPECT_EQ(Time::frameCount(), c.frames);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.deltaTime);
        // The unscaled time is neither scaled nor clamped: it stays 1 s for the long frame.
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.frame);
        EXPECT_NEAR(Time::time(), c.deltaTime * c.frames, 1e-4f);
        EXPECT_NEAR(Time::unscaledTime(), c.frame * c.frames, 1e-4f);
    }
}

}  // namespace
}  // namespace folio
