/*
 * Copies the outer outlines of the tilemap's collider into world space and answers questions about
 * them by walking their edges. Each outline is a closed loop whose last point joins the first.
 * Edges() derives outward normals from the loop's winding, and FloorUnder needs them to tell
 * floors from walls and ceilings. Being a copy, a set of outlines does not follow a tilemap that
 * moves later.
 */
#include "world/PageOutlines.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CompositeCollider2D.h"

#include <algorithm>
#include <cmath>

namespace folio {

PageOutlines::PageOutlines(std::vector<SketchPath> worldOutlines) : m_outlines(std::move(worldOutlines)) {}

PageOutlines PageOutlines::OfPage() {
    GameObject* tilemap = GameObject::FindWithTag("Tilemap");
    const auto* composite = tilemap ? tilemap->GetComponent<CompositeCollider2D>() : nullptr;
    if (!composite) return {};
    const std::vector<SketchPath>& paths = composite->paths();
    std::vector<SketchPath> outer;
    for (int i : OuterOutlines(paths)) {
        SketchPath world;
        for (Vector2 p : paths[static_cast<size_t>(i)]) {
            const Vector3 w = tilemap->transform()->TransformPoint({p.x, p.y, 0});
            world.push_back({w.x, w.y});
        }
        outer.push_back(std::move(world));
    }
    return PageOutlines(std::move(outer));
}

// Each side of the box narrows the range t0..t1, and the segment misses once the range is empty.
// From (-1, 1) to (3, 1) against a box from (0, 0) to (2, 2), the left side gives t0 = 0.25 and
// the right side t1 = 0.75. Touching counts as meeting. The parameters mean something only when
// the result is true.
bool ClipSegment(Vector2 a, Vector2 b, const Rect& box, float& t0, float& t1) {
    t0 = 0;
    t1 = 1;
    const Vector2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - box.x, box.x + box.width - a.x, a.y - box.y, box.y + box.height - a.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this side cannot be divided by p: it is either wholly outside or
        // not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// A box lying wholly inside a solid region meets no edge, so the answer is false there.
bool PageOutlines::Crosses(const Rect& box) const {
    float t0, t1;
    for (const SketchPath& path : m_outlines)
        for (size_t i = 0; i < path.size(); ++i)
            if (ClipSegment(path[i], path[(i + 1) % path.size()], box, t0, t1)) return true;
    return false;
}

bool PageOutlines::IsSolid(Vector2 p) const {
    for (const SketchPath& path : m_outlines) {
        bool inside = false;
        for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
            const Vector2 a = path[i], b = path[j];
            // Counts the edges to the right of the point; an odd number means inside. The uneven
            // comparison counts a shared corner once and skips level edges, so the division never
            // meets zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        if (inside) return true;
    }
    return false;
}

std::optional<float> PageOutlines::FloorUnder(Vector2 p, float maxDrop) const {
    std::optional<float> best;
    for (const Edge& e : Edges()) {
        if (e.outward.y <= 0.5f) continue;  // only faces looking up carry feet
        const float lo = std::min(e.from.x, e.to.x), hi = std::max(e.from.x, e.to.x);
        if (p.x < lo || p.x > hi || hi - lo <= 0) continue;
        const float y = e.from.y + (e.to.y - e.from.y) * (p.x - e.from.x) / (e.to.x - e.from.x);
        // The small tolerance lets a point resting on the surface still find it despite rounding.
        if (y <= p.y + 1e-4f && y >= p.y - maxDrop && (!best || y > *best)) best = y;
    }
    return best;
}

std::vector<PageOutlines::Edge> PageOutlines::Edges() const {
    std::vector<Edge> edges;
    for (const SketchPath& path : m_outlines) {
        // Sums to twice the signed area, of which only the sign matters: positive is
        // counter-clockwise. The bottom edge of such a square runs along (1, 0) and gets the
        // normal (0, -1), downwards.
        float area = 0;
        for (size_t q = 0, p = path.size() - 1; q < path.size(); p = q++)
            area += path[p].x * path[q].y - path[q].x * path[p].y;
        for (size_t i = 0; i < path.size(); ++i) {
            const Vector2 a = path[i], b = path[(i + 1) % path.size()];
            const Vector2 d = (b - a).normalized();
            // Counter-clockwise outlines have their inside on the left of each edge.
            const Vector2 outward = area > 0 ? Vector2{d.y, -d.x} : Vector2{-d.y, d.x};
            // Repeated points make edges without a direction, so they are left out.
            if ((b - a).magnitude() > 0) edges.push_back({a, b, outward});
        }
    }
    return edges;
}

}  // namespace folio
