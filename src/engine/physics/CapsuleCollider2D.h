#pragma once
// A capsule filling the box of `size` around `offset`: for direction Vertical, two circles of
// diameter size.x at the top and bottom joined by a box (a circle of diameter size.x when
// size.y <= size.x); Horizontal turns it on its side. Figures use capsules: the round ends slide
// over the seams of tile terrain where a box would snag. Box2D sees three shapes (box, two
// circles) that act as one collider.
//
// Document fields: "size" [w, h] units (default [0.5, 1]), "direction" 0 | 1 or
// "Vertical" | "Horizontal" (default Vertical), and the Collider2D fields.

#include "engine/physics/Collider2D.h"

namespace folio {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
    FOLIO_TYPE(CapsuleCollider2D)

public:
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size);
    CapsuleDirection2D direction() const { return m_direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

private:
    Vector2 m_size{0.5f, 1.0f};
    CapsuleDirection2D m_direction = CapsuleDirection2D::Vertical;
};

}  // namespace folio
