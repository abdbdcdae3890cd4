#pragma once
// Fonts and rendered strings for interface text, per renderer: a font is opened once per
// resource and pixel size, a string once per font and size, as white text on a texture that
// labels tint through their vertex colours. Missing fonts log one warning and draw nothing.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace folio {

class Renderer2D;
struct Texture;

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The texture of `text` set in `font` (a resource name) at `pixelSize`; null for empty text
    // or a font that cannot be opened.
    const Texture* Render(Renderer2D& renderer, std::string_view font, int pixelSize, std::string_view text);
    // Called before a frame's text is drawn: once more than k_MaxStrings strings are kept, they
    // are all dropped and their textures reused, so that text changing every frame (timers)
    // does not pile up textures.
    void BeginFrame();
    static constexpr size_t k_MaxStrings = 512;

    // The height of a line in pixels, 0 when the font cannot be opened.
    int LineHeight(std::string_view font, int pixelSize);
    // The width of `text` in pixels, 0 when the font cannot be opened.
    int Width(std::string_view font, int pixelSize, std::string_view text);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace folio
