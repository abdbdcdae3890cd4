#pragma once
// An open line through `points` (local frame, shifted by `offset`), solid from both sides.
// Document fields: "points" [[x, y], ...] (default [[-0.5, 0], [0.5, 0]]) and the Collider2D
// fields.

#include "engine/physics/Collider2D.h"

#include <vector>

namespace folio {

class EdgeCollider2D : public Collider2D {
    FOLIO_TYPE(EdgeCollider2D)

public:
    const std::vector<Vector2>& points() const { return m_points; }
    void SetPoints(std::vector<Vector2> points);
    int pointCount() const { return static_cast<int>(m_points.size()); }
    int edgeCount() const { return m_points.size() < 2 ? 0 : static_cast<int>(m_points.size()) - 1; }

protected:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

private:
    std::vector<Vector2> m_points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace folio
