#pragma once
// One or more polygons (paths) in the object's local frame, shifted by `offset`. Each path is a
// simple polygon of its own, in either winding; concave ones are split into triangles for
// Box2D. Paths do not cut holes into each other. Empty by default.
//
// Document fields: "points" [[x, y], ...] (path 0) or "paths" [[[x, y], ...], ...], and the
// Collider2D fields.

#include "engine/physics/Collider2D.h"

#include <vector>

namespace folio {

class PolygonCollider2D : public Collider2D {
    FOLIO_TYPE(PolygonCollider2D)

public:
    int pathCount() const { return static_cast<int>(m_paths.size()); }
    void SetPathCount(int count);
    // An empty path for an index out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);  // grows the path list as needed
    const std::vector<std::vector<Vector2>>& paths() const { return m_paths; }
    void SetPaths(std::vector<std::vector<Vector2>> paths);
    // Path 0.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

protected:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

private:
    std::vector<std::vector<Vector2>> m_paths;
};

}  // namespace folio
