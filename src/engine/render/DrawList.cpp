/*
 * Gathers a frame's geometry into shared vertex and index arrays, where each piece owns one
 * contiguous run of both, and turns it into batches. Begin opens a run at the arrays' ends and the
 * Add methods extend the last one, so a piece cannot be resumed once another has begun. Build
 * sorts positions into the piece list and copies vertices out, leaving the collected geometry
 * unchanged.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace folio {

void DrawList::Clear() {
    m_pieces.clear();
    m_vertices.clear();
    m_indices.clear();
}

void DrawList::Begin(int sortingLayer, int sortingOrder, const Texture* texture) {
    m_pieces.push_back(Piece{sortingLayer, sortingOrder, texture, static_cast<int>(m_pieces.size()), m_vertices.size(),
                             0, m_indices.size(), 0});
}

DrawList::Piece& DrawList::Current() {
    // Geometry added before any Begin goes into an untextured piece at layer 0, order 0.
    if (m_pieces.empty()) Begin(0, 0, nullptr);
    return m_pieces.back();
}

int DrawList::AddVertex(Vector2 world, Color32 color, Vector2 uv) {
    Piece& p = Current();
    m_vertices.push_back(Vertex{world, color, uv});
    return static_cast<int>(p.vertexCount++);
}

void DrawList::AddTriangle(int a, int b, int c) {
    Piece& p = Current();
    m_indices.insert(m_indices.end(), {a, b, c});
    p.indexCount += 3;
}

void DrawList::AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color) {
    const int first = AddVertex(corners[0], color, uvs[0]);
    for (int i = 1; i < 4; ++i) AddVertex(corners[i], color, uvs[i]);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

const std::vector<Batch>& DrawList::Build(const ViewTransform& view) {
    m_order.resize(m_pieces.size());
    for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
    // Textures order by address: arbitrary but fixed while they are loaded, which is all that
    // grouping needs.
    auto key = [&](size_t i) {
        const Piece& p = m_pieces[i];
        return std::make_tuple(p.layer, p.order, reinterpret_cast<uintptr_t>(p.texture), p.sequence);
    };
    // std::sort is not stable; the unique sequence ending the key keeps submission order among
    // equals.
    std::sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });

    m_batchCount = 0;
    const Texture* open = nullptr;
    for (size_t i : m_order) {
        const Piece& p = m_pieces[i];
        if (p.indexCount == 0) continue;
        // The count test opens the first batch even when its texture is null, which `open` already
        // equals. Layers are not compared, so neighbours from different layers can share a batch.
        if (m_batchCount == 0 || p.texture != open) {
            if (m_batches.size() <= m_batchCount) m_batches.emplace_back();
            Batch& b = m_batches[m_batchCount++];
            b.texture = open = p.texture;
            b.vertices.clear();
            b.indices.clear();
        }
        Batch& b = m_batches[m_batchCount - 1];
        // Piece indices start at 0, so they shift by what the batch already holds: after a
        // 4-vertex quad, the next piece's index 2 becomes 6.
        const int base = static_cast<int>(b.vertices.size());
        for (size_t v = 0; v < p.vertexCount; ++v) {
            Vertex vertex = m_vertices[p.firstVertex + v];
            vertex.position = view.WorldToTarget(vertex.position);
            b.vertices.push_back(vertex);
        }
        for (size_t k = 0; k < p.indexCount; ++k) b.indices.push_back(base + m_indices[p.firstIndex + k]);
    }
    m_batches.resize(m_batchCount);
    return m_batches;
}

}  // namespace folio
