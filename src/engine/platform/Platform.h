#pragma once
// The device layer under the engine: where input events come from and where frames go. The
// windowed game runs on SdlPlatform; headless runs (tests, the scenario runner) have no platform
// at all: nothing is polled, nothing is presented, and Screen keeps its fixed headless size.

#include "engine/core/Engine.h"

namespace folio {

class Input;
class Renderer2D;

class Platform {
public:
    virtual ~Platform() = default;

    // Moves the device events that arrived since the last call into `input` (applied at the
    // frame's Input::BeginFrame). Closing the window asks the application to quit.
    virtual void PollEvents(Input& input) = 0;
    // Shows the frame drawn since the last call.
    virtual void Present() = 0;
    // The drawing back end; it lives as long as the platform.
    virtual Renderer2D& renderer() = 0;
};

// Ties a platform into the frame loop: events before anything else in a frame, presentation at
// the frame's end, after every module has drawn. Add it before the other modules. The platform
// must outlive the engine.
class PlatformModule final : public EngineModule {
public:
    explicit PlatformModule(Platform& platform) : m_platform(platform) {}
    Platform& platform() { return m_platform; }

    void OnPollEvents() override;
    void OnFrameEnd() override;

private:
    Platform& m_platform;
};

}  // namespace folio
