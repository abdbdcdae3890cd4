/*
 * Reads the engine's clock for game code and switches the scaled values to the physics clock while
 * a fixed step runs. Two setters write back to the same clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <chrono>

namespace folio {

namespace {
// Without an engine a default clock is read, so the getters work before start and after shutdown.
const Engine::Clock& C() {
    static const Engine::Clock k_None;
    return Engine::Exists() ? Engine::Instance().clock() : k_None;
}
}  // namespace

// Callers needing fine steps in long sessions should take the double: near 100,000 s a float moves
// in steps of about 0.008 s.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return C().inFixedStep ? C().fixedTime : C().time; }
float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero and negative lengths are ignored, keeping the previous step.
    if (Engine::Exists() && seconds > 0) Engine::Instance().clock().fixedDeltaTime = seconds;
}
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, which pauses.
    if (Engine::Exists()) Engine::Instance().clock().timeScale = scale < 0 ? 0 : scale;
}
long long Time::frameCount() { return C().frameCount; }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
bool Time::inFixedTimeStep() { return C().inFixedStep; }
double Time::wallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace folio
