// TilemapCollider2D and CompositeCollider2D.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CompositeCollider2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/tiled/GridOutline.h"
#include "engine/tiled/Tilemap.h"

#include <algorithm>

namespace folio {

namespace {
// Shared by both colliders' GetPath. An index out of range gives a static empty path; otherwise
// the reference points into the collider's own list and does not outlive the next recompute.
const std::vector<Vector2>& PathAt(const std::vector<std::vector<Vector2>>& paths, int index) {
    static const std::vector<Vector2> k_Empty;
    return index >= 0 && index < static_cast<int>(paths.size()) ? paths[static_cast<size_t>(index)] : k_Empty;
}
}  // namespace

// -- TilemapCollider2D -------------------------------------------------------------------------------

FOLIO_REGISTER(TilemapCollider2D) {
    type.Base<Collider2D>();
    type.Property<bool>("usedByComposite", &TilemapCollider2D::usedByComposite, &TilemapCollider2D::SetUsedByComposite);
    // These fields bind straight to the members, so values set through them skip the length check
    // in SetTiles. ReadGrid checks the length again for that reason.
    type.Field("origin", &TilemapCollider2D::m_origin);
    type.Field("cellSize", &TilemapCollider2D::m_cellSize);
    type.Field("width", &TilemapCollider2D::m_width);
    type.Field("height", &TilemapCollider2D::m_height);
    type.Field("solid", &TilemapCollider2D::m_solid);
}

void TilemapCollider2D::SetTiles(Vector2 origin, Vector2 cellSize, int width, int height, std::vector<bool> solid) {
    // The signs are tested first because a negative size cast to size_t would become huge. A 3 x 2
    // grid needs exactly 6 cells; on a mismatch the previous grid stays in place. An empty 0 x 0
    // grid passes, and ReadGrid then turns to the Tilemap.
    if (width < 0 || height < 0 || solid.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Debug::LogError("TilemapCollider2D.SetTiles on '" + gameObject()->name() +
                        "': " + std::to_string(solid.size()) + " cells given for a " + std::to_string(width) + " x " +
                        std::to_string(height) + " grid");
        return;
    }
    m_origin = origin;
    m_cellSize = cellSize;
    m_width = width;
    m_height = height;
    m_solid = std::move(solid);
    Refresh();
}

// The order matters: the paths are traced from the cells just read, the shapes are built from
// those paths, and the composite copies the paths last.
void TilemapCollider2D::Refresh() {
    ReadGrid();
    RecomputePaths();
    Rebuild();
    NotifyComposite();
}

bool TilemapCollider2D::IsSolid(int x, int y) const {
    // Cells outside the grid count as empty. The test also guards the index below, which is row by
    // row: in a grid 5 wide, cell (2, 1) is entry 1 * 5 + 2 = 7.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    return m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

const std::vector<Vector2>& TilemapCollider2D::GetPath(int index) const { return PathAt(m_paths, index); }

void TilemapCollider2D::SetUsedByComposite(bool used) {
    if (used == m_usedByComposite) return;
    m_usedByComposite = used;
    // Both sides must change together: this collider drops or regains its own shapes, and the
    // composite takes up or lets go of its paths. Doing only one would leave the outline doubled
    // or absent.
    Rebuild();
    NotifyComposite();
}

bool TilemapCollider2D::IsMergedIntoComposite() const {
    if (!m_usedByComposite) return false;
    const CompositeCollider2D* c = gameObject()->GetComponent<CompositeCollider2D>();
    // A disabled composite does not count, so the tilemap collider then builds its own shapes.
    return c && c->isActiveAndEnabled();
}

void TilemapCollider2D::ReadGrid() {
    // A grid given as data wins over a Tilemap on the same object.
    if (!m_solid.empty()) {
        if (m_solid.size() != static_cast<size_t>(std::max(m_width, 0)) * static_cast<size_t>(std::max(m_height, 0))) {
            Debug::LogError("TilemapCollider2D on '" + gameObject()->name() + "': 'solid' has " +
                            std::to_string(m_solid.size()) + " cells for a " + std::to_string(m_width) + " x " +
                            std::to_string(m_height) + " grid; no tiles collide");
            // With both sizes at zero, IsSolid answers false before it could index the cleared
            // cells.
            m_width = m_height = 0;
            m_cells.clear();
            return;
        }
        m_cells = m_solid;
        return;
    }
    const Tilemap* map = gameObject()->GetComponent<Tilemap>();
    if (!map) {
        // With no grid from either source, every cell is empty, but the array still matches width
        // and height so that IsSolid stays within it.
        m_cells.assign(static_cast<size_t>(std::max(m_width, 0)) * static_cast<size_t>(std::max(m_height, 0)), false);
        return;
    }
    // The Tilemap's layout overwrites the stored origin, cell size and dimensions.
    m_width = map->width();
    m_height = map->height();
    m_origin = map->origin();
    m_cellSize = map->cellSize();
    m_cells.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), false);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] =
                map->IsSolid(x, y);
}

void TilemapCollider2D::RecomputePaths() {
    m_paths = TraceGridOutlines(m_width, m_height, [this](int x, int y) { return IsSolid(x, y); });
    // A negative cell size on just one axis mirrors the outline and turns its winding round, which
    // would put the solid on the wrong side of the one-sided loop. Reversing the points restores
    // it. Two negative axes amount to a half turn and keep the winding.
    const bool flipped = (m_cellSize.x < 0) != (m_cellSize.y < 0);
    for (auto& path : m_paths) {
        for (Vector2& p : path)
            p = {m_origin.x + p.x * m_cellSize.x + offset().x, m_origin.y + p.y * m_cellSize.y + offset().y};
        if (flipped) std::reverse(path.begin(), path.end());
    }
}

void TilemapCollider2D::OnGeometryChanged() {
    // The offset is baked into the paths, so they are traced again from the cells already held;
    // the grid itself is not read again.
    RecomputePaths();
    Rebuild();
    NotifyComposite();
}

void TilemapCollider2D::NotifyComposite() {
    // GenerateGeometry doesn't call back into its sources, so this cannot loop.
    if (CompositeCollider2D* c = gameObject()->GetComponent<CompositeCollider2D>()) c->GenerateGeometry();
}

void TilemapCollider2D::OnEnable() {
    // The grid and paths are made ready before the base class enables the collider, and the
    // composite is told last.
    ReadGrid();
    RecomputePaths();
    Collider2D::OnEnable();
    NotifyComposite();
}

void TilemapCollider2D::OnDisable() {
    Collider2D::OnDisable();
    NotifyComposite();
}

void TilemapCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    // While merged it adds no shapes, since the composite adds the same outlines and they would
    // otherwise exist twice.
    if (IsMergedIntoComposite()) return;
    for (const auto& path : m_paths) sink.AddLoop(path);
}

// -- CompositeCollider2D -------------------------------------------------------------------------------

FOLIO_REGISTER(CompositeCollider2D) { type.Base<Collider2D>(); }

const std::vector<Vector2>& CompositeCollider2D::GetPath(int index) const { return PathAt(m_paths, index); }

int CompositeCollider2D::pointCount() const {
    int n = 0;
    for (const auto& p : m_paths) n += static_cast<int>(p.size());
    return n;
}

void CompositeCollider2D::Gather() {
    m_paths.clear();
    // A disabled composite holds no paths, even when a source calls GenerateGeometry on it.
    if (!isActiveAndEnabled()) return;
    std::vector<TilemapCollider2D*> sources;
    gameObject()->GetComponents<TilemapCollider2D>(sources);
    for (const TilemapCollider2D* s : sources) {
        if (!s->usedByComposite() || !s->isActiveAndEnabled()) continue;
        // Each path is copied, so adding the composite's offset leaves the source untouched. The
        // source's own offset is already included: (1, 0) there and (0, 2) here shift the outline
        // by (1, 2). Outlines of different sources are listed side by side, not united.
        for (auto path : s->paths()) {
            for (Vector2& p : path) p += offset();
            m_paths.push_back(std::move(path));
        }
    }
}

void CompositeCollider2D::GenerateGeometry() {
    Gather();
    Rebuild();
}

void CompositeCollider2D::OnEnable() {
    Gather();
    Collider2D::OnEnable();
    NotifySources();
}

void CompositeCollider2D::OnDisable() {
    Collider2D::OnDisable();
    m_paths.clear();
    NotifySources();
}

void CompositeCollider2D::NotifySources() {
    // The tilemap colliders drop or take back their own shapes.
    std::vector<TilemapCollider2D*> sources;
    gameObject()->GetComponents<TilemapCollider2D>(sources);
    // Calls Rebuild rather than Refresh, which would notify this composite again; the sources'
    // cells and paths have not changed.
    for (TilemapCollider2D* s : sources) s->Rebuild();
}

void CompositeCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    for (const auto& path : m_paths) sink.AddLoop(path);
}

}  // namespace folio
