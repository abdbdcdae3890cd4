#pragma once
// The solid cells of a tile grid as collision geometry. The cells are merged into closed
// outline paths (TraceGridOutlines in engine/tiled/GridOutline.h): one counter-clockwise path
// around each solid region and one clockwise path around each hole, corners only. Box2D gets
// each path as a one-sided chain loop: bodies collide with it from the empty side only (one
// that ends up inside the solid falls out) and slide over tile seams without snagging. To
// queries the outline is a line, hit from either side (see Physics2D.h).
//
// The grid comes from SetTiles (or the document fields below), else from the Tilemap component
// on the same object (its width, height, origin, cell size and IsSolid), read when the collider
// is enabled and again on Refresh(). With a CompositeCollider2D enabled on the same object and
// usedByComposite set (the default), this collider has no shapes of its own: the composite
// builds the merged outlines, and queries and callbacks report the composite.
//
// Document fields: "usedByComposite" bool (default true); for a grid given in data, "origin"
// [x, y], "cellSize" [w, h] (default [1, 1]), "width", "height" and "solid" (width × height
// bools or 0/1, row by row from the bottom row); and the Collider2D fields.

#include "engine/physics/Collider2D.h"

#include <vector>

namespace folio {

class TilemapCollider2D : public Collider2D {
    FOLIO_TYPE(TilemapCollider2D)

public:
    // Cell (x, y) covers origin + [x, x + 1] × [y, y + 1] cells of `cellSize` in the object's
    // local frame; solid[y * width + x]. A `solid` of the wrong length is refused with an error.
    void SetTiles(Vector2 origin, Vector2 cellSize, int width, int height, std::vector<bool> solid);
    // Reads the grid again (from the Tilemap when no grid was set) and rebuilds.
    void Refresh();

    int width() const { return m_width; }
    int height() const { return m_height; }
    Vector2 origin() const { return m_origin; }
    Vector2 cellSize() const { return m_cellSize; }
    bool IsSolid(int x, int y) const;

    // The merged outlines in the object's local frame (offset included): closed, the last
    // point joins the first and is not repeated; solid to the left of the direction of travel.
    int GetPathCount() const { return static_cast<int>(m_paths.size()); }
    const std::vector<Vector2>& GetPath(int index) const;
    int GetPathPointCount(int index) const { return static_cast<int>(GetPath(index).size()); }
    const std::vector<std::vector<Vector2>>& paths() const { return m_paths; }

    bool usedByComposite() const { return m_usedByComposite; }
    void SetUsedByComposite(bool used);
    // A composite on the object builds this collider's geometry now.
    bool IsMergedIntoComposite() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;
    void OnGeometryChanged() override;

private:
    void ReadGrid();
    void RecomputePaths();
    void NotifyComposite();

    Vector2 m_origin;
    Vector2 m_cellSize{1, 1};
    int m_width = 0, m_height = 0;
    std::vector<bool> m_solid;  // given in data or by SetTiles; empty: use the Tilemap
    std::vector<bool> m_cells;  // the grid in use
    bool m_usedByComposite = true;
    std::vector<std::vector<Vector2>> m_paths;
};

}  // namespace folio
