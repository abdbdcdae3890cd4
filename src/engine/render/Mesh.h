#pragma once
// Triangles in an object's local frame, for filled regions: vertices (units), three vertex
// indices per triangle, and optionally a colour and a texture coordinate per vertex (uv 0..1 over
// the renderer's texture frame, origin bottom left). A MeshFilter holds the mesh of its object; a
// MeshRenderer on the same object draws it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <vector>

namespace folio {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;  // empty, or one per vertex
    std::vector<Vector2> uv;    // empty, or one per vertex
    Bounds bounds;              // local; see RecalculateBounds

    void Clear() { *this = Mesh{}; }
    // Sets `bounds` to the box around the vertices.
    void RecalculateBounds();
    // A triangle list that names a missing vertex, or a colour / uv list of the wrong length.
    bool IsValid() const;
};

// Data fields: none (meshes are built in code).
class MeshFilter : public Component {
    FOLIO_TYPE(MeshFilter)
public:
    // Shared: several filters may draw one mesh. Null draws nothing.
    std::shared_ptr<Mesh> mesh;
};

}  // namespace folio
