#pragma once
// Collects the quads of one canvas in screen pixels (origin bottom left) and hands them to the
// renderer as batches in target pixels: neighbouring quads of one texture share a draw call.
// Unlike the world's draw list nothing is re-sorted: interface elements stack in tree order.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace folio {

class Renderer2D;
class FontCache;

class UiPainter {
public:
    UiPainter(Renderer2D& renderer, FontCache& fonts);

    Renderer2D& renderer() { return m_renderer; }
    FontCache& fonts() { return m_fonts; }

    // A quad over `screen` showing the part `uv` (0..1, origin top left) of `texture`, or flat
    // colour without one.
    void Quad(const Rect& screen, const Texture* texture, const Rect& uv, const Color& color);
    // A line of flat colour through `points` (screen pixels), `width` pixels wide; each piece
    // runs on by half the width at both ends, so that the pieces of a bend overlap.
    void Stroke(const std::vector<Vector2>& points, float width, const Color& color);
    // Draws what was collected and starts empty.
    void Flush();

private:
    Vector2 ToTarget(Vector2 screen) const;

    Renderer2D& m_renderer;
    FontCache& m_fonts;
    float m_scaleX = 1, m_scaleY = 1, m_targetHeight = 0;
    std::vector<Batch> m_batches;
};

}  // namespace folio
