#pragma once
// The world geometry of one frame, collected in any order and handed to the renderer sorted and
// batched. Each piece (a sprite, a line, a tile layer, ...) has a sort position and a texture;
// Build orders the pieces by sorting layer, then sorting order, then texture, then submission, and
// merges neighbours that share a texture into one batch: one draw call however many pieces it
// holds. Pieces with equal layer and order may therefore draw in any order relative to pieces of
// another texture; overlapping art that must stack needs distinct orders.

#include "engine/render/RenderTypes.h"
#include "engine/render/ViewTransform.h"

#include <array>
#include <vector>

namespace folio {

// Triangles of one texture, ready for one draw call: positions in target pixels.
struct Batch {
    const Texture* texture = nullptr;  // null: untextured, vertex colours only
    std::vector<Vertex> vertices;
    std::vector<int> indices;  // three per triangle
};

class DrawList {
public:
    void Clear();

    // Starts a piece drawn with `texture` (null for flat colour) at a sort position; the
    // geometry added until the next Begin belongs to it. `sortingLayer` is a layer's index in
    // the draw order (SortingLayers.h), lower first.
    void Begin(int sortingLayer, int sortingOrder, const Texture* texture);
    // A vertex of the current piece at a world position; returns its index within the piece.
    int AddVertex(Vector2 world, Color32 color, Vector2 uv);
    // A triangle of three vertices of the current piece (indices as AddVertex returned them).
    void AddTriangle(int a, int b, int c);
    // Two triangles over four corners given counter-clockwise (e.g. bottom left, bottom right,
    // top right, top left).
    void AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color);

    size_t pieceCount() const { return m_pieces.size(); }
    bool empty() const { return m_pieces.empty(); }

    // The batches in draw order, positions mapped through `view` into target pixels. The result
    // stays valid until the next Build or Clear.
    const std::vector<Batch>& Build(const ViewTransform& view);

private:
    struct Piece {
        int layer, order;
        const Texture* texture;
        int sequence;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    Piece& Current();

    std::vector<Piece> m_pieces;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;  // relative to the piece's first vertex
    std::vector<size_t> m_order;
    std::vector<Batch> m_batches;
    size_t m_batchCount = 0;
};

}  // namespace folio
