/*
 * Checks that a mesh's lists fit together and works out its local box, which is as fresh as the
 * last RecalculateBounds call: changing the vertices does not update it.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(MeshFilter) {}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Centre and half size: x from 1 to 5 gives centre 3 and extent 2.
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    return std::all_of(triangles.begin(), triangles.end(),
                       [&](int i) { return i >= 0 && static_cast<size_t>(i) < vertices.size(); });
}

}  // namespace folio
