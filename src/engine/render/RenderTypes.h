#pragma once
// The small value types the 2D renderer passes around: 8-bit colours, vertices and textures.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>

struct SDL_Texture;

namespace folio {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    // Components clamped to 0..1 and rounded.
    static Color32 From(const Color& c);
    bool operator==(const Color32&) const = default;
};

// Multiplies two colours component by component.
Color operator*(const Color& a, const Color& b);

// One corner of a triangle. Positions are world units while geometry is collected and target
// pixels (origin top left) once a draw list is built; uv is 0..1 across the texture, origin top
// left. The layout is that of SDL_Vertex, so batches go to SDL without copying.
struct Vertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

// A loaded image. Owned by the renderer's texture cache and valid until the renderer goes.
struct Texture {
    std::string name;           // resource name, e.g. "art/juno.png"
    int width = 0, height = 0;  // pixels
    SDL_Texture* handle = nullptr;
};

}  // namespace folio
