#pragma once
// Shared by the render tests: a software SDL renderer drawing into a surface (no display
// needed), solid-colour textures with sprite frames over them, and a Screen size that comes back
// afterwards.

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteLibrary.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace folio::rendertest {

// Sets the Screen for a test and restores the headless size afterwards.
class ScreenSize {
public:
    ScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(Screen::k_HeadlessWidth, Screen::k_HeadlessHeight); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
};

class SoftwareTarget {
public:
    SoftwareTarget(int w, int h) : m_screen(w, h) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        m_sdl = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_sdl) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
        m_renderer = std::make_unique<Renderer2D>(m_sdl);
    }
    ~SoftwareTarget() {
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdl);
        SDL_FreeSurface(m_surface);
        SpriteLibrary::Clear();
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    Renderer2D& renderer() { return *m_renderer; }

    // A `size`-pixel texture of one colour, named `name`, with a sprite frame of the same name
    // covering it at 16 pixels per unit and the pivot in the middle.
    void AddSolidSprite(const std::string& name, Color32 c, int size = 16) {
        AddSolidImage(name, c, size);
        SpriteLibrary::Define(name, SpriteFrame{name, Rect{0, 0, float(size), float(size)}, {0.5f, 0.5f}, 16});
    }
    // The texture alone (replacing one of that name).
    void AddSolidImage(const std::string& name, Color32 c, int size = 16) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        m_renderer->AddTexture(name, s);
        SDL_FreeSurface(s);
    }

    // The drawn pixel at (x, y), origin top left.
    Color32 Pixel(int x, int y) const {
        uint32_t value = 0;
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(m_sdl, &r, SDL_PIXELFORMAT_ABGR8888, &value, 4);
        Color32 c;
        SDL_GetRGBA(value, m_surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

private:
    ScreenSize m_screen;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer2D> m_renderer;
};

}  // namespace folio::rendertest
