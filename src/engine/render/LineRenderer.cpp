/*
 * Turns a list of points into a ribbon of textured quads. Draw takes the points in world units
 * from World, has BuildLineQuads cut them into pieces and adds those to the draw list.
 * BuildLineQuads drops repeated points, finds an offset for each joint, then walks the segments.
 * GetWorldBounds reads its box from the same cache, so an unchanged line is transformed once for
 * both.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace folio {

FOLIO_REGISTER(LineRenderer) {
    type.Base<Renderer>();
    type.Field("positions", &LineRenderer::positions);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("startWidth", &LineRenderer::startWidth);
    type.Field("endWidth", &LineRenderer::endWidth);
    type.Field("color", &LineRenderer::color);
    type.Field("texture", &LineRenderer::texture);
    type.Property<std::string>(
        "textureMode",
        [](const LineRenderer& l) { return std::string(l.textureMode == LineTextureMode::Tile ? "Tile" : "Stretch"); },
        [](LineRenderer& l, std::string mode) {
            if (mode != "Tile" && mode != "Stretch") throw FieldError{"expected \"Stretch\" or \"Tile\""};
            l.textureMode = mode == "Tile" ? LineTextureMode::Tile : LineTextureMode::Stretch;
        });
    type.Field("tileLength", &LineRenderer::tileLength);
}

namespace {
// Longest a mitre may grow, in half widths: sharper joints are clipped rather than spiking.
constexpr float k_MaxMiter = 2.0f;

struct Station {
    Vector2 point;
    Vector2 offset;  // from the centre line to the left edge, per unit of half width
};

Vector2 LeftNormal(Vector2 from, Vector2 to) { return Vector2::Perpendicular((to - from).normalized()); }

// Left offsets at each point: the segment normal at the ends, a clipped mitre at joints.
std::vector<Vector2> JointOffsets(const std::vector<Vector2>& p) {
    // Needs at least two points with distinct neighbours, which BuildLineQuads sees to first: p[1]
    // is read unchecked, and a zero-length segment has no normal.
    std::vector<Vector2> out(p.size());
    out.front() = LeftNormal(p[0], p[1]);
    out.back() = LeftNormal(p[p.size() - 2], p.back());
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const Vector2 a = LeftNormal(p[i - 1], p[i]), b = LeftNormal(p[i], p[i + 1]);
        const Vector2 n = (a + b).normalized();
        const float cosHalf = Vector2::Dot(n, a);
        // Dividing by the cosine of half the turn keeps both edges at their distance from the
        // centre line. A right-angle turn gives 1 / 0.707 = 1.41 half widths; from a 120 degree
        // turn on, the cap of 2 applies. When the line doubles straight back the two normals
        // cancel and the incoming one is used.
        out[i] = n.sqrMagnitude() == 0 ? a : n * std::min(1.0f / std::max(cosHalf, 1e-3f), k_MaxMiter);
    }
    return out;
}

// Compares with the last point kept, not the last one read, so a run of tiny steps still adds a
// point once it has moved more than 1e-6 units. A closed loop keeps its final point.
std::vector<Vector2> Distinct(const std::vector<Vector2>& points) {
    std::vector<Vector2> out;
    for (const Vector2& p : points)
        if (out.empty() || (p - out.back()).sqrMagnitude() > 1e-12f) out.push_back(p);
    return out;
}
}  // namespace

std::vector<LineQuad> BuildLineQuads(const std::vector<Vector2>& points, float startWidth, float endWidth,
                                     LineTextureMode mode, float tileLength) {
    const std::vector<Vector2> p = Distinct(points);
    if (p.size() < 2) return {};
    std::vector<float> along(p.size(), 0.0f);
    for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + Vector2::Distance(p[i - 1], p[i]);
    const float length = along.back();
    const std::vector<Vector2> joints = JointOffsets(p);
    // A tileLength of zero or less falls back to Stretch, as the cutting loop below divides and
    // steps by it.
    const bool tile = mode == LineTextureMode::Tile && tileLength > 0;

    auto halfWidth = [&](float s) { return Mathf::LerpUnclamped(startWidth, endWidth, s / length) * 0.5f; };
    auto station = [&](size_t seg, float s) {
        const float t = (s - along[seg]) / (along[seg + 1] - along[seg]);
        const Vector2 at = Vector2::Lerp(p[seg], p[seg + 1], t);
        Vector2 offset = LeftNormal(p[seg], p[seg + 1]);
        // Cuts at a segment's ends take the joint's offset, so the quads on both sides of a joint
        // meet on the same corners. Cuts inside the segment keep its plain normal.
        if (t <= 0) offset = joints[seg];
        if (t >= 1) offset = joints[seg + 1];
        return Station{at, offset * halfWidth(s)};
    };

    std::vector<LineQuad> quads;
    for (size_t seg = 0; seg + 1 < p.size(); ++seg) {
        std::vector<float> cuts{along[seg]};
        // Cuts fall on multiples of tileLength measured from the start of the line, not of the
        // segment. With tileLength 2, a segment from 3 to 7 is cut at 4 and 6; the 1e-6 margin
        // avoids a sliver at its end.
        if (tile)
            for (float c = (std::floor(along[seg] / tileLength) + 1) * tileLength; c < along[seg + 1] - 1e-6f;
                 c += tileLength)
                cuts.push_back(c);
        cuts.push_back(along[seg + 1]);
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const float a = cuts[k], b = cuts[k + 1];
            const Station sa = station(seg, a), sb = station(seg, b);
            LineQuad q{{sa.point - sa.offset, sb.point - sb.offset, sb.point + sb.offset, sa.point + sa.offset}};
            if (tile) {
                // The nudge counts a cut that rounding left just under a multiple as the start of
                // the next repeat. With tileLength 2, the piece from 3 to 4 has repeat 1 and u 0.5
                // to 1; the one from 4 to 6 has repeat 2 and u 0 to 1.
                const float repeat = std::floor((a + 1e-6f) / tileLength);
                q.u0 = a / tileLength - repeat;
                q.u1 = b / tileLength - repeat;
            } else {
                q.u0 = a / length;
                q.u1 = b / length;
            }
            quads.push_back(q);
        }
    }
    return quads;
}

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

namespace {
static_assert(std::is_trivially_copyable_v<Vector3> && sizeof(Vector3) == 3 * sizeof(float));

// Bit for bit, so that points kept for equal positions are exactly the ones a new pass would give.
bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}
}  // namespace

const LineRenderer::WorldPointCache& LineRenderer::World() const {
    const Transform* t = transform();
    WorldPointCache& c = m_world;
    // positions is public and can change without a setter to mark the cache stale, so it is
    // compared with a copy. The transform matters just for local points.
    if (c.valid && SameBits(c.positions, positions) && c.useWorldSpace == useWorldSpace &&
        (useWorldSpace || c.transformChanges == t->changeCount()))
        return c;
    c.points.clear();
    c.points.reserve(positions.size());
    for (const Vector3& p : positions) c.points.emplace_back(useWorldSpace ? p : t->TransformPoint(p));
    c.lo = c.hi = c.points.empty() ? Vector2{} : c.points[0];
    for (const Vector2& q : c.points) {
        c.lo = {std::min(c.lo.x, q.x), std::min(c.lo.y, q.y)};
        c.hi = {std::max(c.hi.x, q.x), std::max(c.hi.y, q.y)};
    }
    c.positions = positions;
    c.useWorldSpace = useWorldSpace;
    c.transformChanges = t->changeCount();
    c.valid = true;
    return c;
}

bool LineRenderer::GetWorldBounds(Rect& out) const {
    if (positions.size() < 2) return false;
    const WorldPointCache& world = World();
    const Vector2 lo = world.lo, hi = world.hi;
    // Mitres reach out up to k_MaxMiter half widths.
    const float pad = std::max(startWidth, endWidth) * 0.5f * k_MaxMiter;
    // With both widths 0.1 the pad is 0.1, so points from 0 to 3 in x give a box from -0.1 to 3.1.
    out = {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
    return true;
}

void LineRenderer::Draw(RenderContext& context) {
    const Texture* image = nullptr;
    Rect uv{0, 0, 1, 1};
    if (!texture.empty() && !context.SpriteImage(*this, m_bound, texture, image, uv)) return;
    const auto quads = BuildLineQuads(World().points, startWidth, endWidth, textureMode, tileLength);
    if (quads.empty()) return;
    DrawList& list = context.list();
    list.Begin(sortingLayerIndex(), sortingOrder, image);
    const Color32 c = Color32::From(color);
    for (const LineQuad& q : quads) {
        // u is a share of the sprite frame, not of the whole texture: in a frame at x 0.25 with
        // width 0.5, u = 1 lands on 0.75.
        const float a = uv.x + q.u0 * uv.width, b = uv.x + q.u1 * uv.width;
        const float right = uv.y + uv.height, left = uv.y;
        list.AddQuad(q.corners, {Vector2{a, right}, {b, right}, {b, left}, {a, left}}, c);
    }
}

}  // namespace folio
