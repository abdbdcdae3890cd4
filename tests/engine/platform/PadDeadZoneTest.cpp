// The controllers' dead zone is applied once, by Input, to whatever a platform feeds it: a stick
// as a whole (a radius), a trigger on its own, the d-pad not at all.

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/PlatformSettings.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

TEST(PadDeadZone, SticksAreCutAsAWholeTriggersAloneAndTheDpadNever) {
    struct Case {
        const char* name;
        PadAxis x, y;
        Vector2 fed;
        Vector2 read;
    };
    // Against the default 0.15: a diagonal of 0.1 per axis is 0.14 long, inside; 0.12 per axis
    // is 0.17 long, outside, although each part alone is inside.
    const Case cases[] = {
        {"left stick, short diagonal", PadAxis::LeftStickX, PadAxis::LeftStickY, {0.1f, 0.1f}, {0, 0}},
        {"left stick, long diagonal", PadAxis::LeftStickX, PadAxis::LeftStickY, {0.12f, 0.12f}, {0.12f, 0.12f}},
        {"left stick, gentle push", PadAxis::LeftStickX, PadAxis::LeftStickY, {0.3f, 0}, {0.3f, 0}},
        {"right stick, drift", PadAxis::RightStickX, PadAxis::RightStickY, {0, -0.14f}, {0, 0}},
        {"right stick, pushed", PadAxis::RightStickX, PadAxis::RightStickY, {0, -0.9f}, {0, -0.9f}},
        {"triggers, resting and pulled", PadAxis::LeftTrigger, PadAxis::RightTrigger, {0.1f, 0.6f}, {0, 0.6f}},
        {"d-pad", PadAxis::DpadX, PadAxis::DpadY, {0, 1}, {0, 1}},
    };
    Engine engine;
    ASSERT_FLOAT_EQ(engine.input().padDeadZone(), Input::k_DefaultPadDeadZone);
    for (const Case& c : cases) {
        engine.input().SetPadAxis(c.x, c.fed.x);
        engine.input().SetPadAxis(c.y, c.fed.y);
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(Input::GetPadAxis(c.x), c.read.x) << c.name;
        EXPECT_FLOAT_EQ(Input::GetPadAxis(c.y), c.read.y) << c.name;
        engine.input().SetPadAxis(c.x, 0);
        engine.input().SetPadAxis(c.y, 0);
    }

    // Another zone takes effect at once, on the raw values kept.
    engine.input().SetPadAxis(PadAxis::LeftStickX, 0.3f);
    engine.input().SetPadDeadZone(0.35f);
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftStickX), 0.0f);
    engine.input().SetPadDeadZone(0.25f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftStickX), 0.3f);
}

TEST(PadDeadZone, TheShippedSettingIsTheDefault) {
    EXPECT_FLOAT_EQ(PlatformSettings::Load().padDeadZone, 0.15f);
    EXPECT_FLOAT_EQ(PlatformSettings{}.padDeadZone, Input::k_DefaultPadDeadZone);
}

}  // namespace
}  // namespace folio
