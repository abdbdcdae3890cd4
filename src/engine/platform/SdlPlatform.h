#pragma once
// The windowed platform on SDL: a resizable high-DPI window with a vsynced renderer, the event
// pump that feeds Input (keyboard by physical key, mouse in drawable pixels with the origin at
// the bottom left, the first game controller by SDL's mapping database with hot-plugging, touch
// fingers), Screen kept at the drawable's size, F11 for full screen and F2 for a screenshot into
// the current folder (folio-0001.png, folio-0002.png, ...). Closing the window asks the
// application to quit with status 0.

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace folio {

class SdlPlatform final : public Platform {
public:
    // Opens the window; null, with `error` saying why (no display, no renderer), when it cannot.
    static std::unique_ptr<SdlPlatform> Create(const PlatformSettings& settings, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void PollEvents(Input& input) override;
    // Takes any screenshot that is due, then shows the frame.
    void Present() override;
    Renderer2D& renderer() override;

    // Seconds between the display's refreshes (1/60 when it does not say). A main loop paces
    // itself to it: vsync, where the driver offers it, may still not block (virtual displays).
    float refreshInterval() const;
    void ToggleFullScreen();
    // At the `frame`-th Present from now (1 = the next), writes the frame to `file` and asks the
    // application to quit: status 0 when written, 1 when not.
    void CaptureAndQuit(long frame, std::filesystem::path file);
    // Sees each SDL event before the platform handles it (the interface pass); null for none.
    void SetEventHook(std::function<void(const SDL_Event&)> hook);

private:
    struct Devices;
    explicit SdlPlatform(std::unique_ptr<Devices> devices);

    std::unique_ptr<Devices> m_devices;
};

}  // namespace folio
