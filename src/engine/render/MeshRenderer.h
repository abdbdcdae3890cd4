#pragma once
// Draws the mesh of the MeshFilter on its object, through the object's transform, tinted by
// `color` and textured with a sprite frame (or flat when `texture` is ""). A mesh that is not
// valid (see Mesh::IsValid) logs a warning naming the object and draws nothing.
//
// Data fields: "color", "texture" (sprite frame name), "sortingLayer", "sortingOrder".

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBinding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace folio {

class MeshFilter;
struct Mesh;

class MeshRenderer : public Renderer {
    FOLIO_TYPE(MeshRenderer)
public:
    Color color = Color::white();
    std::string texture;

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;
    void OnEnable() override;

private:
    const Mesh* mesh() const;

    mutable Ref<MeshFilter> m_filter;
    // The world bounds, kept from frame to frame while the mesh's vertices and the transform
    // stay as they were: a page's fill never moves, and visibility asks every frame.
    struct BoundsCache {
        bool valid = false;
        uint64_t transformChanges = 0;
        std::vector<Vector3> vertices;  // what `bounds` was made from
        Rect bounds;
    };
    mutable BoundsCache m_bounds;
    SpriteBinding m_bound;  // what `texture` named when last drawn
};

}  // namespace folio
