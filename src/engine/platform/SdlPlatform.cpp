/*
 * Opens the window, its renderer and one game controller through SDL, and feeds the game's Input
 * from SDL's event queue. Create builds a Devices step by step and hands it to the platform, which
 * keeps all its state there. PollEvents drains the queue, converts positions to drawable pixels
 * with y up, and then refreshes Screen. Present takes any screenshot that is due before showing
 * the frame.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/platform/SdlInputMapping.h"
#include "engine/render/Renderer2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <unordered_map>

namespace folio {

// Owns every SDL handle. Handles stay null until opened, so a partly built Devices can be
// destroyed when Create fails.
struct SdlPlatform::Devices {
    PlatformSettings settings;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer2D> renderer;

    SDL_GameController* pad = nullptr;
    // The instance id carried by the open pad's events; -1 while there is none.
    SDL_JoystickID padId = -1;
    // Held state, in the order of PadButton's D-pad entries; OnPadButton indexes it by their
    // offset.
    bool dpad[4] = {};  // up, down, left, right

    std::unordered_map<SDL_FingerID, int> fingers;  // SDL finger -> the game's finger id
    int nextFinger = 0;
    bool mouseFingerDown = false;  // the left button, while the mouse stands in for finger 0

    bool screenshotRequested = false;
    // Presents left until the capture; 0 means none is wanted.
    long captureCountdown = 0;
    std::filesystem::path captureFile;
    // Sees each event before the game does; may be empty.
    std::function<void(const SDL_Event&)> eventHook;

    ~Devices() {
        // Renderer2D draws through sdlRenderer, so it goes first; the window outlives its
        // renderer, and SDL itself shuts down last.
        renderer.reset();
        if (pad) SDL_GameControllerClose(pad);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        IMG_Quit();
        SDL_Quit();
    }

    // Drawable pixels per window point: above 1 on high-DPI screens.
    Vector2 PixelScale() const {
        // A window 1280 points wide with 2560 pixels of output gives 2. The max keeps a zero-sized
        // window from dividing by zero.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        return {static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                static_cast<float>(ph) / static_cast<float>(std::max(wh, 1))};
    }
    void UpdateScreen() const {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        Screen::SetSize(pw, ph);
        // The desktop flag includes SDL's plain full-screen bit, so either kind of full screen
        // counts.
        Screen::SetFullScreen((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
    }
    Vector2 MousePixels(int x, int y) const {
        // SDL measures y in points from the top, the game in pixels from the bottom. At scale 2
        // and a screen height of 1440, y = 100 becomes 1440 - 200 = 1240.
        const Vector2 s = PixelScale();
        return {static_cast<float>(x) * s.x, static_cast<float>(Screen::height()) - static_cast<float>(y) * s.y};
    }

    void OpenPad(int deviceIndex, Input& input);
    void ClosePad(SDL_JoystickID id, Input& input);
    void OnPadAxis(const SDL_ControllerAxisEvent& e, Input& input);
    void OnPadButton(const SDL_ControllerButtonEvent& e, Input& input);
    void Finger(const SDL_TouchFingerEvent& e, Input& input);
    void Key(const SDL_KeyboardEvent& e, Input& input);
};

namespace {
// The first name folio-NNNN.png that is not taken in the current folder.
std::filesystem::path NextScreenshotName() {
    // Counts up from 1, so earlier screenshots are kept. The four digits are a minimum width:
    // after 9999 comes folio-10000.png.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "folio-%04d.png", n);
        if (!std::filesystem::exists(name)) return name;
    }
}
}  // namespace

// Returns null with `error` set on failure. Until the Devices exists, each failure after SDL_Init
// has to call SDL_Quit itself; from then on its destructor does the cleaning up.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const PlatformSettings& settings, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Probing for a display that is not there makes the display libraries print their own
    // complaints; without any display variable there is nothing to probe.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    // With no display SDL falls back on drivers that draw nowhere; they only count when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to open a window on (SDL found only its " + driver + " driver)";
        SDL_Quit();
        return nullptr;
    }
    auto devices = std::make_unique<Devices>();
    devices->settings = settings;
    IMG_Init(IMG_INIT_PNG);
    // SDL reads this hint when a texture is created, so it is set before anything can make one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    devices->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.windowWidth,
                         settings.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!devices->window) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    devices->sdlRenderer = SDL_CreateRenderer(devices->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Without an accelerated renderer, any renderer SDL offers will do, software included.
    if (!devices->sdlRenderer) devices->sdlRenderer = SDL_CreateRenderer(devices->window, -1, vsync);
    if (!devices->sdlRenderer) {
        error = std::string("no renderer for the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    devices->renderer = std::make_unique<Renderer2D>(devices->sdlRenderer);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(devices->sdlRenderer, &info);
    Debug::Log(std::string("Window on SDL's ") + SDL_GetCurrentVideoDriver() + " video driver, drawn by its " +
               (info.name ? info.name : "unknown") + " renderer" +
               ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : ""));
    // Failing to read the mappings only costs the extra pads, so it warns and carries on.
    if (!settings.padMappingFile.empty()) {
        const auto file = Resources::Resolve(settings.padMappingFile);
        if (!file || SDL_GameControllerAddMappingsFromFile(file->c_str()) < 0)
            Debug::LogWarning("Controller mappings '" + settings.padMappingFile +
                              "' could not be read; using SDL's own");
    }
    // Gives Screen the real size before the first PollEvents.
    devices->UpdateScreen();
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(devices)));
}

SdlPlatform::SdlPlatform(std::unique_ptr<Devices> devices) : m_devices(std::move(devices)) {}

// Defined here because destroying the unique_ptr needs the complete Devices.
SdlPlatform::~SdlPlatform() = default;

Renderer2D& SdlPlatform::renderer() { return *m_devices->renderer; }

// Seconds per refresh of the display the window is on: 144 Hz gives about 0.0069. Falls back on
// 1/60 when SDL cannot tell or reports a rate of 0.
float SdlPlatform::refreshInterval() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_devices->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 1.0f / 60.0f;
    return 1.0f / static_cast<float>(mode.refresh_rate);
}

void SdlPlatform::ToggleFullScreen() {
    const bool full = SDL_GetWindowFlags(m_devices->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_devices->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The size changes with the mode, so Screen is updated at once rather than at the end of the
    // next poll.
    m_devices->UpdateScreen();
}

// `frame` counts Present calls from now on; 0 or less is raised to 1, the next one.
void SdlPlatform::CaptureAndQuit(long frame, std::filesystem::path file) {
    m_devices->captureCountdown = std::max(1L, frame);
    m_devices->captureFile = std::move(file);
}

void SdlPlatform::SetEventHook(std::function<void(const SDL_Event&)> hook) { m_devices->eventHook = std::move(hook); }

void SdlPlatform::PollEvents(Input& input) {
    Devices& d = *m_devices;
    // Asked on every poll, so a touch device that appears later is noticed.
    input.SetTouchSupported(d.settings.mouseAsFinger || SDL_GetNumTouchDevices() > 0);
    input.SetPadDeadZone(d.settings.padDeadZone);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (d.eventHook) d.eventHook(e);
        switch (e.type) {
            case SDL_QUIT: Application::Quit(0); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                d.Key(e.key, input);
                // Repeats are skipped, or holding F11 would keep switching back and forth. The key
                // has already gone to the game through Key.
                if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11)
                    ToggleFullScreen();
                break;
            // SDL also reports fingers as a mouse; the game reads fingers as fingers, and a tap must
            // not fire a portal as well.
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.SetMousePosition(d.MousePixels(e.motion.x, e.motion.y));
                // A finger has no hover, so moves count only while the button is held.
                if (d.settings.mouseAsFinger && d.mouseFingerDown)
                    input.QueueTouch(0, TouchPhase::Moved, d.MousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Set before the button is queued, so that the position is that of the click.
                input.SetMousePosition(d.MousePixels(e.button.x, e.button.y));
                if (d.settings.mouseAsFinger && e.button.button == SDL_BUTTON_LEFT) {
                    d.mouseFingerDown = e.type == SDL_MOUSEBUTTONDOWN;
                    input.QueueTouch(0, d.mouseFingerDown ? TouchPhase::Began : TouchPhase::Ended,
                                     d.MousePixels(e.button.x, e.button.y));
                    // In this mode the left button is a finger only and is not queued as Mouse0 as
                    // well.
                    break;
                }
                input.QueueKey(KeyCodeFromMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: d.Finger(e.tfinger, input); break;
            // SDL also sends this for pads present at startup. Here `which` is a device index,
            // whereas in the removal event it is an instance id.
            case SDL_CONTROLLERDEVICEADDED: d.OpenPad(e.cdevice.which, input); break;
            case SDL_CONTROLLERDEVICEREMOVED: d.ClosePad(e.cdevice.which, input); break;
            case SDL_CONTROLLERAXISMOTION: d.OnPadAxis(e.caxis, input); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: d.OnPadButton(e.cbutton, input); break;
            default: break;
        }
    }
    // Picks up a resize from this batch; positions converted above used the size known before it.
    d.UpdateScreen();
}

void SdlPlatform::Devices::Key(const SDL_KeyboardEvent& e, Input& input) {
    // Only real presses and releases count; the system's auto-repeat is dropped.
    if (e.repeat) return;
    input.QueueKey(KeyCodeFromScancode(e.keysym.scancode), e.type == SDL_KEYDOWN);
    // Only noted here; Present takes the picture once the frame is drawn.
    if (e.type == SDL_KEYDOWN && e.keysym.scancode == SDL_SCANCODE_F2) screenshotRequested = true;
}

void SdlPlatform::Devices::Finger(const SDL_TouchFingerEvent& e, Input& input) {
    // SDL's finger ids are large and device-made; the game's are small and reused.
    auto it = fingers.find(e.fingerId);
    // A press takes a new number even if its SDL id is still listed, and so does a finger first
    // seen in another event.
    if (e.type == SDL_FINGERDOWN || it == fingers.end()) it = fingers.insert_or_assign(e.fingerId, nextFinger++).first;
    // SDL gives touch positions as fractions of the window from the top left. With a height of
    // 720, an e.y of 0.25 becomes 0.75 * 720 = 540.
    const Vector2 at{e.x * static_cast<float>(Screen::width()), (1 - e.y) * static_cast<float>(Screen::height())};
    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
    input.QueueTouch(it->second, phase, at);
    // Erased only after the Ended touch was queued with its number.
    if (e.type == SDL_FINGERUP) fingers.erase(it);
    // Numbers restart only when all fingers are up: with 0 and 1 down and 0 lifted, the next
    // finger is 2, not 0.
    if (fingers.empty()) nextFinger = 0;
}

void SdlPlatform::Devices::OpenPad(int deviceIndex, Input& input) {
    // One pad serves the game at a time; further ones are passed over until ClosePad looks for a
    // successor.
    if (pad || !SDL_IsGameController(deviceIndex)) return;
    pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // Later events name the pad by this id, not by the device index it was opened with.
    padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    input.SetPadConnected(true);
    Debug::Log(std::string("Controller connected: ") + SDL_GameControllerName(pad));
}

void SdlPlatform::Devices::ClosePad(SDL_JoystickID id, Input& input) {
    // Removing a pad that was not in use changes nothing.
    if (!pad || id != padId) return;
    SDL_GameControllerClose(pad);
    // Cleared before the search below, because OpenPad refuses while a pad is set.
    pad = nullptr;
    padId = -1;
    // An unplugged pad sends no more events, so axes are centred and held buttons released here;
    // otherwise a stick pushed at that moment would stay pushed.
    for (int a = 0; a < static_cast<int>(folio::PadAxis::Count); ++a)
        input.SetPadAxis(static_cast<folio::PadAxis>(a), 0);
    for (int b = 0; b < static_cast<int>(folio::PadButton::Count); ++b)
        if (Input::GetPadButton(static_cast<folio::PadButton>(b)))
            input.QueuePadButton(static_cast<folio::PadButton>(b), false);
    // Comes before the search, so that a successor's OpenPad can set it to true again.
    input.SetPadConnected(false);
    // Another pad plugged in earlier takes over.
    for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) OpenPad(i, input);
}

void SdlPlatform::Devices::OnPadAxis(const SDL_ControllerAxisEvent& e, Input& input) {
    if (e.which != padId) return;
    // Raw: Input applies the dead zone. SDL's y points down.
    const float v = AxisFromSdl(e.value);
    // The sticks' y is negated to point up: a raw -32768 becomes -1 and is passed on as 1.
    // Triggers rest at 0 and keep their sign.
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input.SetPadAxis(folio::PadAxis::LeftStickX, v); return;
        case SDL_CONTROLLER_AXIS_LEFTY: input.SetPadAxis(folio::PadAxis::LeftStickY, -v); return;
        case SDL_CONTROLLER_AXIS_RIGHTX: input.SetPadAxis(folio::PadAxis::RightStickX, v); return;
        case SDL_CONTROLLER_AXIS_RIGHTY: input.SetPadAxis(folio::PadAxis::RightStickY, -v); return;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.SetPadAxis(folio::PadAxis::LeftTrigger, v); return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.SetPadAxis(folio::PadAxis::RightTrigger, v); return;
        default: return;
    }
}

void SdlPlatform::Devices::OnPadButton(const SDL_ControllerButtonEvent& e, Input& input) {
    if (e.which != padId) return;
    const std::optional<folio::PadButton> button = PadButtonFromSdl(e.button);
    if (!button) return;
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    input.QueuePadButton(*button, down);
    // Relies on PadButton listing up, down, left, right in a row; other buttons fall outside 0..3
    // and stop here.
    const int dir = static_cast<int>(*button) - static_cast<int>(folio::PadButton::DpadUp);
    if (dir < 0 || dir > 3) return;
    dpad[dir] = down;
    // Computed from the held state, so opposite directions cancel: left and right together give 0,
    // and letting go of left then gives 1.
    input.SetPadAxis(folio::PadAxis::DpadX, static_cast<float>(dpad[3]) - static_cast<float>(dpad[2]));
    input.SetPadAxis(folio::PadAxis::DpadY, static_cast<float>(dpad[0]) - static_cast<float>(dpad[1]));
}

void SdlPlatform::Present() {
    Devices& d = *m_devices;
    // Both captures come before SDL_RenderPresent, since the back buffer's contents are not to be
    // relied on after it.
    if (d.screenshotRequested) {
        d.screenshotRequested = false;
        const std::filesystem::path file = NextScreenshotName();
        if (d.renderer->SaveScreenshot(file)) Debug::Log("Screenshot saved to " + file.string());
    }
    // A countdown of 3 saves on the third Present from the request and then stays at 0.
    if (d.captureCountdown > 0 && --d.captureCountdown == 0) {
        const bool saved = d.renderer->SaveScreenshot(d.captureFile);
        // The exit code tells a calling script whether the picture was written.
        Application::Quit(saved ? 0 : 1);
    }
    SDL_RenderPresent(d.sdlRenderer);
}

}  // namespace folio
