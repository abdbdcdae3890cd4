/*
 * Gathers rectangles and line strokes as triangles, grouped into batches by texture, until Flush
 * hands them to the renderer. Only the last batch is ever extended, which keeps the drawing order
 * the same as the call order.
 */
#include "engine/ui/UiPainter.h"

#include "engine/core/Screen.h"
#include "engine/render/Renderer2D.h"

namespace folio {

UiPainter::UiPainter(Renderer2D& renderer, FontCache& fonts) : m_renderer(renderer), m_fonts(fonts) {
    m_targetHeight = static_cast<float>(renderer.outputHeight());
    // The sizes are read once, so a painter keeps the scale of the moment it was made.
    m_scaleX = static_cast<float>(renderer.outputWidth()) / static_cast<float>(Screen::width());
    m_scaleY = m_targetHeight / static_cast<float>(Screen::height());
}

Vector2 UiPainter::ToTarget(Vector2 screen) const {
    // Flips y, as the target counts from the top: with 1080 screen rows on a target of 2160 the
    // scale is 2, and y = 100 becomes 2160 - 200 = 1960.
    return {screen.x * m_scaleX, m_targetHeight - screen.y * m_scaleY};
}

void UiPainter::Quad(const Rect& screen, const Texture* texture, const Rect& uv, const Color& color) {
    if (m_batches.empty() || m_batches.back().texture != texture) m_batches.push_back(Batch{texture, {}, {}});
    Batch& batch = m_batches.back();
    // Indices count from the start of the batch, so its second quad uses 4, 5, 6 and 4, 6, 7.
    const int first = static_cast<int>(batch.vertices.size());
    const Color32 c = Color32::From(color);
    const Vector2 lo = screen.min(), hi = screen.max();
    // The lower screen edge takes the larger v, since texture coordinates start at the top.
    batch.vertices.push_back({ToTarget({lo.x, lo.y}), c, {uv.x, uv.y + uv.height}});
    batch.vertices.push_back({ToTarget({hi.x, lo.y}), c, {uv.x + uv.width, uv.y + uv.height}});
    batch.vertices.push_back({ToTarget({hi.x, hi.y}), c, {uv.x + uv.width, uv.y}});
    batch.vertices.push_back({ToTarget({lo.x, hi.y}), c, {uv.x, uv.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(first + i);
}

void UiPainter::Stroke(const std::vector<Vector2>& points, float width, const Color& color) {
    if (m_batches.empty() || m_batches.back().texture != nullptr) m_batches.push_back(Batch{nullptr, {}, {}});
    Batch& batch = m_batches.back();
    const Color32 c = Color32::From(color);
    const float half = width * 0.5f;
    for (size_t i = 1; i < points.size(); ++i) {
        // For a piece from (0,0) to (10,0) of width 4, `along` is (2,0) and `across` (0,2), giving
        // corners from (-2,-2) to (12,2). Fewer than two points add no triangles.
        const Vector2 along = (points[i] - points[i - 1]).normalized() * half;
        const Vector2 across{-along.y, along.x};
        const Vector2 from = points[i - 1] - along, to = points[i] + along;
        const int first = static_cast<int>(batch.vertices.size());
        for (const Vector2 corner : {from - across, to - across, to + across, from + across})
            batch.vertices.push_back({ToTarget(corner), c, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(first + k);
    }
}

void UiPainter::Flush() {
    if (!m_batches.empty()) m_renderer.Draw(m_batches);
    m_batches.clear();
}

}  // namespace folio
