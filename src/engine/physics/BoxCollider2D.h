#pragma once
// A rectangle of `size` centred on `offset`, in the object's local frame.
// Document fields: "size" [w, h] units (default [1, 1]) and the Collider2D fields.

#include "engine/physics/Collider2D.h"

namespace folio {

class BoxCollider2D : public Collider2D {
    FOLIO_TYPE(BoxCollider2D)

public:
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

private:
    Vector2 m_size{1, 1};
};

}  // namespace folio
