#pragma once
// A circle of `radius` around `offset`; the radius scales with the larger of the object's x and
// y scales. Document fields: "radius" units (default 0.5) and the Collider2D fields.

#include "engine/physics/Collider2D.h"

namespace folio {

class CircleCollider2D : public Collider2D {
    FOLIO_TYPE(CircleCollider2D)

public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace folio
