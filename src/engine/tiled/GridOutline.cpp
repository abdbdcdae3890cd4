/*
 * Turns a grid of solid cells into closed corner paths. The OutlineTracer constructor lays a
 * directed unit edge along each side between solid and empty and files it under the vertex it
 * leaves. Trace then follows unused edges from vertex to vertex until each belongs to one loop,
 * and Corners drops the points on straight runs and rotates the loop to its starting point.
 */
#include "engine/tiled/GridOutline.h"

#include <algorithm>
#include <array>

namespace folio {

namespace {

struct Step {
    int dx = 0, dy = 0;
    bool operator==(const Step&) const = default;
};

// One unit edge of a cell side between solid and empty, directed so that the solid is on its left.
struct Edge {
    int from = 0, to = 0;
    Step step;
    bool used = false;
};

class OutlineTracer {
public:
    // A grid has one more vertex than cells along each axis, hence the + 1 in both sizes.
    OutlineTracer(int width, int height, const GridSolid& solid)
        : m_width(width), m_outgoing((static_cast<size_t>(width) + 1) * (static_cast<size_t>(height) + 1), {-1, -1}) {
        // The range test comes first, so solid is never asked about a cell outside the grid, and
        // the grid's border counts as empty and closes the outlines there.
        auto isSolid = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && solid(x, y); };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!isSolid(x, y)) continue;
                // The four sides run counter-clockwise around the cell: bottom to the right, right
                // side up, top to the left, left side down. This keeps the solid on the left.
                if (!isSolid(x, y - 1)) AddEdge(x, y, {1, 0});
                if (!isSolid(x + 1, y)) AddEdge(x + 1, y, {0, 1});
                if (!isSolid(x, y + 1)) AddEdge(x + 1, y + 1, {-1, 0});
                if (!isSolid(x - 1, y)) AddEdge(x, y + 1, {0, -1});
            }
    }

    std::vector<std::vector<Vector2>> Trace() {
        std::vector<std::vector<Vector2>> paths;
        for (size_t e = 0; e < m_edges.size(); ++e)
            if (!m_edges[e].used) paths.push_back(TraceLoop(static_cast<int>(e)));
        std::stable_sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
            return a.front().y != b.front().y ? a.front().y < b.front().y : a.front().x < b.front().x;
        });
        return paths;
    }

private:
    // At width 3 a row has 4 vertices, so (2, 1) is vertex 6; Point reverses it with 6 % 4 = 2 and
    // 6 / 4 = 1.
    int Vertex(int x, int y) const { return y * (m_width + 1) + x; }
    Vector2 Point(int vertex) const {
        return {static_cast<float>(vertex % (m_width + 1)), static_cast<float>(vertex / (m_width + 1))};
    }

    void AddEdge(int x, int y, Step step) {
        const int id = static_cast<int>(m_edges.size());
        const int from = Vertex(x, y);
        m_edges.push_back({from, Vertex(x + step.dx, y + step.dy), step});
        auto& slots = m_outgoing[static_cast<size_t>(from)];
        // At most two edges leave a vertex, and two only where solid cells touch diagonally, so
        // two slots are enough.
        slots[slots[0] < 0 ? 0 : 1] = id;
    }

    // At a vertex where two regions meet only at the corner there are two ways on; turning left
    // keeps to the region being traced, so corner-touching regions stay separate loops.
    int Next(const Edge& in) const {
        const auto& slots = m_outgoing[static_cast<size_t>(in.to)];
        if (slots[1] < 0) return slots[0];
        // A quarter turn counter-clockwise: travelling right (1, 0) gives up (0, 1).
        const Step left{-in.step.dy, in.step.dx};
        return m_edges[static_cast<size_t>(slots[0])].step == left ? slots[0] : slots[1];
    }

    std::vector<Vector2> TraceLoop(int start) {
        std::vector<int> loop;
        // Every vertex has as many edges in as out and Next pairs them one to one, so the walk
        // first meets a used edge back at start.
        for (int e = start; !m_edges[static_cast<size_t>(e)].used; e = Next(m_edges[static_cast<size_t>(e)])) {
            m_edges[static_cast<size_t>(e)].used = true;
            loop.push_back(e);
        }
        return Corners(loop);
    }

    std::vector<Vector2> Corners(const std::vector<int>& loop) const {
        std::vector<Vector2> corners;
        for (size_t i = 0; i < loop.size(); ++i) {
            // Adding the size before the modulo lets the first edge take the last one as its
            // predecessor.
            const Edge& in = m_edges[static_cast<size_t>(loop[(i + loop.size() - 1) % loop.size()])];
            const Edge& out = m_edges[static_cast<size_t>(loop[i])];
            // A solid 2 by 1 block has 6 unit edges but keeps only the 4 points where the
            // direction changes.
            if (!(in.step == out.step)) corners.push_back(Point(out.from));
        }
        const auto lowest = std::min_element(corners.begin(), corners.end(),
                                             [](Vector2 a, Vector2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        std::rotate(corners.begin(), lowest, corners.end());
        return corners;
    }

    int m_width;
    std::vector<Edge> m_edges;
    std::vector<std::array<int, 2>> m_outgoing;  // edge ids leaving each vertex, -1 for none
};

}  // namespace

std::vector<std::vector<Vector2>> TraceGridOutlines(int width, int height, const GridSolid& solid) {
    // Must come before the tracer is built, which casts both sizes to size_t for its vertex table.
    if (width <= 0 || height <= 0) return {};
    return OutlineTracer(width, height, solid).Trace();
}

}  // namespace folio
