#pragma once
// Merges the TilemapCollider2Ds on its object (those with usedByComposite) into one collider:
// their outline paths (see TilemapCollider2D.h), each a closed one-sided chain loop, holes as
// paths of their own. The composite's own offset and fields (isTrigger, usedByEffector,
// sharedMaterial...) apply to the merged geometry. Without a Rigidbody2D it sits on an implicit
// static body, like any collider.
//
// Document fields: the Collider2D fields.

#include "engine/physics/Collider2D.h"

#include <vector>

namespace folio {

class CompositeCollider2D : public Collider2D {
    FOLIO_TYPE(CompositeCollider2D)

public:
    // The merged outlines in the object's local frame, offsets included.
    int GetPathCount() const { return static_cast<int>(m_paths.size()); }
    const std::vector<Vector2>& GetPath(int index) const;
    int GetPathPointCount(int index) const { return static_cast<int>(GetPath(index).size()); }
    const std::vector<std::vector<Vector2>>& paths() const { return m_paths; }
    int pointCount() const;

    // Gathers the sources again and rebuilds (the tilemap colliders call it when they change).
    void GenerateGeometry();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;
    void OnGeometryChanged() override { GenerateGeometry(); }

private:
    void Gather();
    void NotifySources();

    std::vector<std::vector<Vector2>> m_paths;
};

}  // namespace folio
