/*
 * Draws the mesh held by the object's MeshFilter, as world vertices and triangle indices in the
 * draw list. GetWorldBounds and Draw both reach it through mesh(), which looks for the filter
 * again while it has none. The box is kept against a copy of the vertices and the transform's
 * change count; Draw transforms the vertices anew on each call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstring>

namespace folio {

FOLIO_REGISTER(MeshRenderer) {
    type.Base<Renderer>();
    type.Field("color", &MeshRenderer::color);
    type.Field("texture", &MeshRenderer::texture);
}

void MeshRenderer::OnEnable() {
    m_filter = GetComponent<MeshFilter>();
    Renderer::OnEnable();
}

const Mesh* MeshRenderer::mesh() const {
    // A filter added after this renderer is picked up late, once.
    if (!m_filter) m_filter = GetComponent<MeshFilter>();
    const MeshFilter* filter = m_filter.get();
    return filter ? filter->mesh.get() : nullptr;
}

bool MeshRenderer::GetWorldBounds(Rect& out) const {
    const Mesh* mesh = this->mesh();
    if (!mesh || mesh->vertices.empty()) return false;
    const Transform* t = transform();
    BoundsCache& c = m_bounds;
    // Bit for bit, so that a kept box is exactly the one a new pass would give.
    const std::vector<Vector3>& v = mesh->vertices;
    // The sizes must match before memcmp runs, as it reads v.size() elements from both lists.
    // Comparing contents also catches vertices edited in place, which leave the mesh pointer
    // unchanged.
    if (c.valid && c.transformChanges == t->changeCount() && c.vertices.size() == v.size() &&
        std::memcmp(c.vertices.data(), v.data(), v.size() * sizeof(Vector3)) == 0) {
        out = c.bounds;
        return true;
    }
    Vector2 lo(t->TransformPoint(v[0])), hi = lo;
    for (const Vector3& p : v) {
        const Vector2 w(t->TransformPoint(p));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    c.valid = true;
    c.transformChanges = t->changeCount();
    c.vertices = v;
    c.bounds = out;
    return true;
}

void MeshRenderer::Draw(RenderContext& context) {
    const Mesh* mesh = this->mesh();
    if (!mesh || mesh->triangles.empty()) return;
    // The loops below index colors and uv by vertex and read triangles in threes without checks,
    // so a mesh that does not fit must stop here.
    if (!mesh->IsValid()) {
        context.WarnOnce("MeshRenderer on '" + name() +
                         "': the mesh's triangles, colours or uvs do not fit its "
                         "vertices; it is not drawn");
        return;
    }
    const Texture* image = nullptr;
    Rect uv{0, 0, 1, 1};
    if (!texture.empty() && !context.SpriteImage(*this, m_bound, texture, image, uv)) return;
    DrawList& list = context.list();
    list.Begin(sortingLayerIndex(), sortingOrder, image);
    const Transform* t = transform();
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Color c = mesh->colors.empty() ? color : mesh->colors[i] * color;
        const Vector2 m = mesh->uv.empty() ? Vector2{} : mesh->uv[i];
        // Mesh v runs upwards and frame v downwards, hence 1 - m.y: a vertex with v = 1 lands on
        // uv.y, the top of the frame. Vertices go in unskipped and in mesh order, because the
        // triangles name them by index.
        list.AddVertex(Vector2(t->TransformPoint(mesh->vertices[i])), Color32::From(c),
                       {uv.x + m.x * uv.width, uv.y + (1 - m.y) * uv.height});
    }
    for (size_t i = 0; i < mesh->triangles.size(); i += 3)
        list.AddTriangle(mesh->triangles[i], mesh->triangles[i + 1], mesh->triangles[i + 2]);
}

}  // namespace folio
