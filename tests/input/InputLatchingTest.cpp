// Presses carried from frames without a physics step to the next step, driven through the
// engine's frame loop at several frame rates (the physics step is 0.02 s).

#include "InputTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "input/PlayerInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace folio {
namespace {

using inputtest::ButtonProbe;
using inputtest::ButtonSample;

struct Rig {
    PlayerInput* input = nullptr;
    ButtonProbe* probe = nullptr;
};

Rig MakeRig() {
    GameObject* go = GameObject::Create("Player Input");
    Rig rig{go->AddComponent<PlayerInput>(), go->AddComponent<ButtonProbe>()};
    rig.probe->button = &rig.input->Jump;
    Engine::Instance().input().SetMouseWorld(Vector2{});
    return rig;
}

int Count(const std::vector<ButtonSample>& samples, bool ButtonSample::*state) {
    return static_cast<int>(
        std::count_if(samples.begin(), samples.end(), [&](const ButtonSample& s) { return s.*state; }));
}

TEST(InputLatching, PressAndReleaseReachTheStepsOfTheFirstSteppingFrameAfter) {
    // Frames 1-6 run this many physics steps: 60 Hz 0,1,1,1,1,1; 30 Hz 1,2,2,1,2,2;
    // 120 Hz 0,0,1,0,1,0. The key goes down before frame 1 and up before frame 4.
    struct Case {
        const char* name;
        float dt;
        int framesDown, stepsDown, framesUp, stepsUp;
    };
    const Case cases[] = {
        {"60 Hz", 1.0f / 60.0f, 1, 1, 1, 1},
        {"30 Hz: both steps of the next frame see it", 1.0f / 30.0f, 1, 2, 1, 2},
        {"120 Hz: frame code sees the press until a step has", 1.0f / 120.0f, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Rig rig = MakeRig();
        engine.input().QueueKey(KeyCode::Space, true);
        for (int frame = 1; frame <= 10; ++frame) {
            if (frame == 4) engine.input().QueueKey(KeyCode::Space, false);
            engine.RunFrame(c.dt);
        }
        EXPECT_EQ(Count(rig.probe->frames, &ButtonSample::down), c.framesDown);
        EXPECT_EQ(Count(rig.probe->steps, &ButtonSample::down), c.stepsDown);
        EXPECT_EQ(Count(rig.probe->frames, &ButtonSample::up), c.framesUp);
        EXPECT_EQ(Count(rig.probe->steps, &ButtonSample::up), c.stepsUp);
    }
}

TEST(InputLatching, TapBetweenTwoStepsReachesTheNextStepWhole) {
    Engine engine;
    Rig rig = MakeRig();
    const float dt = 1.0f / 120.0f;  // frames 1 and 2 run no step, frame 3 runs one
    engine.input().QueueKey(KeyCode::Space, true);
    engine.RunFrame(dt);
    engine.input().QueueKey(KeyCode::Space, false);
    engine.RunFrame(dt);
    engine.RunFrame(dt);

    ASSERT_EQ(rig.probe->steps.size(), 1u);
    EXPECT_EQ(rig.probe->steps[0], (ButtonSample{true, true, true}));
    // The read after that step reports the keyboard as it is: nothing.
    EXPECT_EQ(rig.probe->frames.back(), (ButtonSample{false, false, false}));
}

TEST(InputLatching, PausedGameReadsFreshValuesEveryFrame) {
    Engine engine;
    Rig rig = MakeRig();
    Time::SetTimeScale(0.0f);
    struct Step {
        bool queue, down;
        ButtonSample expected;
    };
    const Step frames[] = {
        {true, true, {true, true, false}},
        {false, false, {false, true, false}},
        {true, false, {false, false, true}},
        {false, false, {false, false, false}},
    };
    for (const Step& f : frames) {
        if (f.queue) engine.input().QueueKey(KeyCode::Space, f.down);
        engine.RunFrame(inputtest::k_Frame);
        EXPECT_EQ(rig.probe->frames.back(), f.expected) << "frame " << rig.probe->frames.size();
    }
    EXPECT_TRUE(rig.probe->steps.empty());
}

}  // namespace
}  // namespace folio
