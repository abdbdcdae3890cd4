#pragma once
// The solid regions of a page as its sketch draws them: the outer outlines of the tilemap's merged
// collider (holes inside a region count as solid, as the sketch rebuilds them), in world units.
// What is drawn onto the page beside the play area (the exit, no-portal hatching, the margin and
// doodles) is placed against these, whether or not the sketch has been drawn yet.

#include "engine/core/Math.h"
#include "world/TilemapSketchGenerator.h"

#include <optional>
#include <vector>

namespace folio {

class PageOutlines {
public:
    // The outlines of the object tagged "Tilemap"; none when there is no such object or it has
    // no merged collider.
    static PageOutlines OfPage();
    explicit PageOutlines(std::vector<SketchPath> worldOutlines);
    PageOutlines() = default;

    const std::vector<SketchPath>& outlines() const { return m_outlines; }

    // Whether an outline edge passes through or into the box.
    bool Crosses(const Rect& box) const;
    // Whether the point lies inside a solid region.
    bool IsSolid(Vector2 p) const;
    // The top of the highest solid surface straight under `p` (at most `maxDrop` down, the point
    // itself included), if any.
    std::optional<float> FloorUnder(Vector2 p, float maxDrop) const;

    // One edge of an outline, with the normal pointing out of the solid.
    struct Edge {
        Vector2 from, to, outward;
    };
    std::vector<Edge> Edges() const;

private:
    std::vector<SketchPath> m_outlines;
};

// Whether the segment from `a` to `b` meets the box, and where (parameters 0..1 along it).
bool ClipSegment(Vector2 a, Vector2 b, const Rect& box, float& t0, float& t1);

}  // namespace folio
