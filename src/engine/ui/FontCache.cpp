/*
 * Keeps two lookups behind one private state: fonts opened through SDL_ttf by name and size, and
 * rendered strings by font, size and text. Render, LineHeight and Width get their font from the
 * first, and Render alone fills the second. BeginFrame empties the strings when they grow too
 * many, while fonts stay open until the cache is destroyed.
 */
#include "engine/ui/FontCache.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer2D.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>

namespace folio {

struct FontCache::State {
    Renderer2D* renderer = nullptr;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::map<std::string, const Texture*> strings;
    // Keyed by name alone, so a font missing at sizes 12 and 24 warns once.
    std::set<std::string> warned;
    int nextId = 0;

    TTF_Font* Font(std::string_view name, int size) {
        auto key = std::make_pair(std::string(name), size);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* font = nullptr;
        if (TTF_WasInit() || TTF_Init() == 0)
            if (auto path = Resources::Resolve(name)) font = TTF_OpenFont(path->string().c_str(), size);
        if (!font && warned.insert(key.first).second) Debug::LogWarning("Font '" + key.first + "' could not be opened");
        // A failed open is kept as null too, so later calls neither search for the file nor try to
        // open it again.
        return fonts[key] = font;
    }

    ~State() {
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
    }
};

FontCache::FontCache() : m_state(std::make_unique<State>()) {}
FontCache::~FontCache() = default;

const Texture* FontCache::Render(Renderer2D& renderer, std::string_view font, int pixelSize, std::string_view text) {
    if (text.empty()) return nullptr;
    // The kept textures were added to the previous renderer, so a different one starts with no
    // strings.
    if (m_state->renderer != &renderer) m_state->strings.clear();
    m_state->renderer = &renderer;
    const std::string key = std::string(font) + '\n' + std::to_string(pixelSize) + '\n' + std::string(text);
    if (auto it = m_state->strings.find(key); it != m_state->strings.end()) return it->second;
    const Texture* texture = nullptr;
    if (TTF_Font* f = m_state->Font(font, pixelSize)) {
        const std::string str(text);
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, str.c_str(), SDL_Color{255, 255, 255, 255})) {
            texture = renderer.AddTexture("ui-text#" + std::to_string(m_state->nextId++), surface);
            SDL_FreeSurface(surface);
        }
    }
    // A null from a failed font or rendering is also remembered, until the strings are next
    // cleared.
    return m_state->strings[key] = texture;
}

void FontCache::BeginFrame() {
    if (m_state->strings.size() <= k_MaxStrings) return;
    m_state->strings.clear();
    // Names start over at ui-text#0, so a texture pointer from an earlier frame must not be kept.
    m_state->nextId = 0;
}

int FontCache::LineHeight(std::string_view font, int pixelSize) {
    TTF_Font* f = m_state->Font(font, pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

int FontCache::Width(std::string_view font, int pixelSize, std::string_view text) {
    TTF_Font* f = m_state->Font(font, pixelSize);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace folio
