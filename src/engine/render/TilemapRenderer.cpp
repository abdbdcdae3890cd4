/*
 * Draws a tile grid as one quad per filled cell, in row order from y = 0. For each cell, Draw
 * finds the tile's image, takes the tile's rectangle from TileUvRect, turns the corners with
 * TileCornerUvs and places them through the map's CellToLocal and the object's transform. The
 * bounds use the same two mappings on the grid's outer corners, so they cover empty cells too.
 */
#include "engine/render/TilemapRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer2D.h"
#include "engine/tiled/Tilemap.h"

#include <algorithm>
#include <string>
#include <utility>

namespace folio {

FOLIO_REGISTER(TilemapRenderer) {
    type.Base<Renderer>();
    type.Field("color", &TilemapRenderer::color);
}

std::array<Vector2, 4> TileCornerUvs(int flipMask) {
    // Tiled mirrors diagonally first, then horizontally, then vertically; undoing that for a
    // displayed corner applies the same flips in the opposite order.
    std::array<Vector2, 4> uv{Vector2{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // With only the diagonal flag, the bottom left corner (0, 1) becomes (1, 0) and samples the
    // picture's top right, while (1, 1) and (0, 0) stay put. The swap must come last: mirroring
    // after it would act on the other axis.
    for (Vector2& c : uv) {
        if (flipMask & k_FlipVertical) c.y = 1 - c.y;
        if (flipMask & k_FlipHorizontal) c.x = 1 - c.x;
        if (flipMask & k_FlipDiagonal) std::swap(c.x, c.y);
    }
    return uv;
}

void TilemapRenderer::OnEnable() {
    m_tilemap = GetComponent<Tilemap>();
    Renderer::OnEnable();
}

// Retries while the reference is empty, so a Tilemap added after OnEnable is still found; the
// member is mutable to let const callers fill it.
const Tilemap* TilemapRenderer::tilemap() const {
    if (!m_tilemap) m_tilemap = GetComponent<Tilemap>();
    return m_tilemap.get();
}

bool TilemapRenderer::GetWorldBounds(Rect& out) const {
    const Tilemap* map = tilemap();
    if (!map || map->width() <= 0 || map->height() <= 0) return false;
    const Transform* t = transform();
    const Vector2 corners[] = {map->CellToLocal({0, 0}), map->CellToLocal({map->width(), 0}),
                               map->CellToLocal({map->width(), map->height()}), map->CellToLocal({0, map->height()})};
    // The transform may rotate the grid, so the box is built from transformed corners and not from
    // a transformed box.
    Vector2 lo(t->TransformPoint(corners[0])), hi = lo;
    for (const Vector2& c : corners) {
        const Vector2 w(t->TransformPoint(c));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

namespace {
// The picture of a tile within its texture (uv, origin top left), inset by half a texel so that
// filtering never reaches a neighbouring tile of the sheet.
Rect TileUvRect(const Tile& tile, const TilesetInfo& set, const Texture& texture) {
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    // A tile with its own image uses all of it, less half a texel on each side; so does a set
    // without columns, which could not be divided by below.
    if (!tile.image.empty() || set.columns <= 0) return {0.5f / tw, 0.5f / th, 1 - 1 / tw, 1 - 1 / th};
    // With 5 columns, 16 pixel tiles, margin 1 and spacing 2, tile 7 is column 2, row 1 and starts
    // at pixel (37, 19). The inset then samples x from 37.5 to 52.5, which is 15 texels wide.
    const int column = tile.id % set.columns, row = tile.id / set.columns;
    const float x = static_cast<float>(set.margin + column * (set.tileWidth + set.spacing));
    const float y = static_cast<float>(set.margin + row * (set.tileHeight + set.spacing));
    return {(x + 0.5f) / tw, (y + 0.5f) / th, (set.tileWidth - 1.0f) / tw, (set.tileHeight - 1.0f) / th};
}
}  // namespace

void TilemapRenderer::Draw(RenderContext& context) {
    const Tilemap* map = tilemap();
    if (!map) return;
    const Transform* t = transform();
    const Color32 tint = Color32::From(color);
    DrawList& list = context.list();
    // The texture of the batch being filled. Neighbouring tiles with the same texture share a
    // batch, and each change of texture begins another.
    const Texture* open = nullptr;
    for (int y = 0; y < map->height(); ++y)
        for (int x = 0; x < map->width(); ++x) {
            const Tile* tile = map->GetTile({x, y});
            // The tileset index is checked before it is used to index the list; a cell that fails
            // is skipped silently.
            if (!tile || tile->tileset < 0 || tile->tileset >= static_cast<int>(map->tilesets().size())) continue;
            const TilesetInfo& set = map->tilesets()[static_cast<size_t>(tile->tileset)];
            const std::string& image = tile->image.empty() ? set.image : tile->image;
            if (image.empty()) {
                context.WarnOnce("TilemapRenderer on '" + name() + "': tileset '" + set.name +
                                 "' has no image for tile " + std::to_string(tile->id) + "; it is not drawn");
                continue;
            }
            const Texture* texture = context.textures().GetTexture(image);
            if (!texture) continue;
            if (texture != open) {
                list.Begin(sortingLayerIndex(), sortingOrder, texture);
                open = texture;
            }
            const Rect r = TileUvRect(*tile, set, *texture);
            std::array<Vector2, 4> uv = TileCornerUvs(map->GetFlip({x, y}));
            // Corners are flipped as 0..1 values first and only then scaled into the tile's
            // rectangle, so a flip cannot reach outside it.
            for (Vector2& c : uv) c = {r.x + c.x * r.width, r.y + c.y * r.height};
            // Adjacent cells compute their shared corner from the same grid point, so their quads
            // meet exactly.
            auto at = [&](int cx, int cy) { return Vector2(t->TransformPoint(map->CellToLocal({cx, cy}))); };
            list.AddQuad({at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)}, uv, tint);
        }
}

}  // namespace folio
