#pragma once
// Game clocks of the running engine. All values are seconds.

namespace folio {

class Time {
public:
    // Scaled game time since start: advances by deltaTime each frame.
    static float time();
    static double timeAsDouble();
    // Scaled duration of the current frame; during physics steps, fixedDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Unscaled time since start.
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Game time at the start of the current physics step.
    static float fixedTime();
    // The physics step length: 0.02.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // 1 is normal speed, 0 is paused (no physics steps run, scaled routines wait).
    static float timeScale();
    static void SetTimeScale(float scale);
    // Frames begun since start; the first frame is 1.
    static long long frameCount();
    // Longest frame the physics catches up with: 1/3.
    static float maximumDeltaTime();
    // True while FixedUpdate and the physics step run.
    static bool inFixedTimeStep();
    // Seconds since the Unix epoch, from the device clock (not game time).
    static double wallClock();
};

}  // namespace folio
