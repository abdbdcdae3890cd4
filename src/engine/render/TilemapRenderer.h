#pragma once
// Draws the tiles of the Tilemap on its object: each cell's tile picture from its tileset's image
// (or the tile's own image in a collection tileset), mirrored and turned as the cell's flips say,
// filling the cell. A tileset image that cannot be loaded logs a warning naming the file, and
// its tiles are not drawn.
//
// Data fields: "color" (tint), "sortingLayer", "sortingOrder".

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"

#include <array>

namespace folio {

class Tilemap;

// Where the corners of a cell (bottom left, bottom right, top right, top left) sample a tile's
// picture, as 0..1 coordinates with the origin at the picture's top left, for a TileFlip mask.
std::array<Vector2, 4> TileCornerUvs(int flipMask);

class TilemapRenderer : public Renderer {
    FOLIO_TYPE(TilemapRenderer)
public:
    Color color = Color::white();

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;
    void OnEnable() override;

private:
    const Tilemap* tilemap() const;

    mutable Ref<Tilemap> m_tilemap;
};

}  // namespace folio
