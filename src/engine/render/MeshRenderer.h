#pragma once
// Draws the mesh of the MeshFilter on its object, through the object's transform, tinted by
// `color` and textured with a sprite frame (or flat when `texture` is ""). A mesh that is not
// valid (see Mesh::IsValid) logs a warning naming the object and draws nothing.
//
// Data fields: "color", "texture" (sprite frame name), "sortingLayer", "sortingOrder".

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"

#include <string>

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
};

}  // namespace folio
