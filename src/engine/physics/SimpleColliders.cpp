// BoxCollider2D, CircleCollider2D, CapsuleCollider2D, PolygonCollider2D and EdgeCollider2D.

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/detail/EnumJson.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace folio {

namespace {
// The name table that the codec's Read hands to ReadEnum. Writing doesn't use it.
constexpr physics_detail::EnumName<CapsuleDirection2D> k_DirectionNames[] = {
    {"Vertical", CapsuleDirection2D::Vertical},
    {"Horizontal", CapsuleDirection2D::Horizontal},
};

// Works on a copy, so the stored points stay free of the offset. Shifting them in place would add
// the offset again on each build.
std::vector<Vector2> Shifted(const std::vector<Vector2>& points, Vector2 by) {
    std::vector<Vector2> out = points;
    for (Vector2& p : out) p += by;
    return out;
}
}  // namespace

template <>
struct FieldCodec<CapsuleDirection2D> {
    // Saves the direction as its integer value, so renumbering the enumerators would change the
    // meaning of saved data.
    static void Write(const CapsuleDirection2D& v, nlohmann::json& j) { j = static_cast<int>(v); }
    static void Read(CapsuleDirection2D& v, const nlohmann::json& j, const FieldContext&) {
        v = physics_detail::ReadEnum(j, k_DirectionNames, false);
    }
};

// -- Box --
FOLIO_REGISTER(BoxCollider2D) {
    type.Base<Collider2D>();
    // Bound through the setter, so a size set by reflection also rebuilds the shapes.
    type.Property<Vector2>("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

void BoxCollider2D::SetSize(Vector2 size) {
    // An unchanged size returns early and keeps the current shapes. The other setters for single
    // values here do the same.
    if (size == m_size) return;
    m_size = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const { sink.AddBox(offset(), m_size); }

// -- Circle --
FOLIO_REGISTER(CircleCollider2D) {
    type.Base<Collider2D>();
    type.Property<float>("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == m_radius) return;
    m_radius = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const { sink.AddCircle(offset(), m_radius); }

// -- Capsule --
FOLIO_REGISTER(CapsuleCollider2D) {
    type.Base<Collider2D>();
    type.Property<Vector2>("size", &CapsuleCollider2D::size, &CapsuleCollider2D::SetSize);
    type.Property<CapsuleDirection2D>("direction", &CapsuleCollider2D::direction, &CapsuleCollider2D::SetDirection);
}

void CapsuleCollider2D::SetSize(Vector2 size) {
    if (size == m_size) return;
    m_size = size;
    Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    if (direction == m_direction) return;
    m_direction = direction;
    Rebuild();
}

void CapsuleCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    // The sink gets a yes or no for vertical, so any direction other than Vertical is built as
    // horizontal.
    sink.AddCapsule(offset(), m_size, m_direction == CapsuleDirection2D::Vertical);
}

// -- Polygon --
FOLIO_REGISTER(PolygonCollider2D) {
    type.Base<Collider2D>();
    type.Property<std::vector<Vector2>>(
        "points", [](const PolygonCollider2D& c) { return c.points(); },
        [](PolygonCollider2D& c, std::vector<Vector2> p) { c.SetPoints(std::move(p)); });
    type.Property<std::vector<std::vector<Vector2>>>(
        "paths", [](const PolygonCollider2D& c) { return c.paths(); },
        [](PolygonCollider2D& c, std::vector<std::vector<Vector2>> p) { c.SetPaths(std::move(p)); });
}

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count is taken as 0, which removes every path. Growing appends empty paths, and
    // shrinking drops those at the end.
    m_paths.resize(static_cast<size_t>(std::max(count, 0)));
    Rebuild();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    // A static empty path lets a bad index return a valid reference instead of failing.
    static const std::vector<Vector2> k_Empty;
    return index >= 0 && index < pathCount() ? m_paths[static_cast<size_t>(index)] : k_Empty;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    // Setting a path past the end fills the gap with empty paths: with 1 path, SetPath(3, ...)
    // leaves 4, of which 1 and 2 are empty. A negative index changes nothing.
    if (index >= pathCount()) m_paths.resize(static_cast<size_t>(index) + 1);
    m_paths[static_cast<size_t>(index)] = std::move(points);
    Rebuild();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vector2>> paths) {
    m_paths = std::move(paths);
    Rebuild();
}

void PolygonCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    // Each path goes to the sink as a polygon of its own, with the offset applied only here.
    for (const auto& path : m_paths) sink.AddPolygon(Shifted(path, offset()));
}

// -- Edge --
FOLIO_REGISTER(EdgeCollider2D) {
    type.Base<Collider2D>();
    type.Property<std::vector<Vector2>>(
        "points", [](const EdgeCollider2D& c) { return c.points(); },
        [](EdgeCollider2D& c, std::vector<Vector2> p) { c.SetPoints(std::move(p)); });
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    // Points are replaced without a comparison, so setting the same list again still rebuilds.
    m_points = std::move(points);
    Rebuild();
}

void EdgeCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    // Joins neighbouring points into an open line: 4 points give 3 segments, and the last point is
    // not joined to the first. Starting at 1 means an empty list or a single point adds nothing,
    // with no size() - 1 that could wrap around at zero.
    for (size_t i = 1; i < m_points.size(); ++i) sink.AddSegment(m_points[i - 1] + offset(), m_points[i] + offset());
}

}  // namespace folio
