#pragma once
// A window for tests that runs without a display: it has a size that the test changes as a
// player drags the window's edge or presses F11, and it keeps what the main camera showed in
// each presented frame. Like the SDL window, it reports a new size at the next frame's event
// poll, before anything of that frame runs. Add it to the engine before any other module, and
// keep it alive longer than the engine. The Screen goes back to its headless size afterwards.

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace folio::testsupport {

class HeadlessWindow final : public Platform {
public:
    // What one presented frame showed: the main camera's view (world units), if there was one.
    struct Frame {
        long frame = 0;
        std::optional<ViewTransform> view;  // its pixel size is the Screen's
    };

    HeadlessWindow(int widthPixels, int heightPixels) : m_pending(Size{widthPixels, heightPixels}) {
        Screen::SetSize(widthPixels, heightPixels);
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
        m_sdl = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_sdl) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
        m_renderer = std::make_unique<Renderer2D>(m_sdl);
    }
    ~HeadlessWindow() override {
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdl);
        SDL_FreeSurface(m_surface);
        Screen::SetSize(Screen::k_HeadlessWidth, Screen::k_HeadlessHeight);
    }
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // The window takes this size (pixels; 0 is allowed, as a minimised window reports) from the
    // next frame on.
    void Resize(int widthPixels, int heightPixels) { m_pending = Size{widthPixels, heightPixels}; }

    // Every presented frame, oldest first.
    const std::vector<Frame>& frames() const { return m_frames; }
    const Frame& lastFrame() const { return m_frames.back(); }

    void PollEvents(Input&) override {
        if (!m_pending) return;
        Screen::SetSize(m_pending->width, m_pending->height);
        m_pending.reset();
    }
    void Present() override {
        Frame f{Engine::Instance().clock().frameCount, std::nullopt};
        if (const Camera* camera = Camera::main()) f.view = camera->view();
        m_frames.push_back(f);
    }
    // Nothing is drawn through it unless a test attaches it to the render module.
    Renderer2D& renderer() override { return *m_renderer; }

private:
    struct Size {
        int width, height;
    };
    std::optional<Size> m_pending;
    std::vector<Frame> m_frames;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer2D> m_renderer;
};

}  // namespace folio::testsupport
