/*
 * Turns the solid regions of a tilemap into a pencil drawing with collision to match. Start copies
 * the composite collider's paths into `tilemaps`, OuterOutlines picks the indices of those that
 * lie in no other, and the fill, the strokes and the new collision all work from that one list.
 * Ear clipping serves three ends: it builds the fill mesh, decides whether one outline lies in
 * another and tells which cells are solid. The capture has to come first, because the last step
 * replaces the tile collider behind those paths.
 */
#include "world/TilemapSketchGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/CompositeCollider2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tiled/Tilemap.h"

#include <algorithm>
#include <memory>

namespace folio {

FOLIO_REGISTER(TilemapSketchGenerator) {
    type.Field("material", &TilemapSketchGenerator::material);
    type.Field("lineMaterial", &TilemapSketchGenerator::lineMaterial);
    type.Field("lineCount", &TilemapSketchGenerator::lineCount);
    type.Field("randomness", &TilemapSketchGenerator::randomness);
    type.Field("lineWidthOffsetMax", &TilemapSketchGenerator::lineWidthOffsetMax);
    type.Field("lineWidth", &TilemapSketchGenerator::lineWidth);
}

namespace {

// Positive when `b` points counter-clockwise of `a`; the winding tests below rest on this sign.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: p trails q by one point and starts at the last, so the closing edge counts.
// Counter-clockwise outlines come out positive: (0, 0), (1, 0), (1, 1), (0, 1) gives 1. An empty
// path gives 0, as the loop never runs.
float SignedArea(const SketchPath& path) {
    float area = 0;
    for (size_t q = 0, p = path.size() - 1; q < path.size(); p = q++) area += Cross(path[p], path[q]);
    return area * 0.5f;
}

// Inside or on the border: the three edge cross products all non-negative.
bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    return Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0 && Cross(b - a, p - a) >= 0;
}

bool IsEar(const SketchPath& path, const std::vector<int>& ring, int u, int v, int w) {
    const Vector2 a = path[ring[u]], b = path[ring[v]], c = path[ring[w]];
    // Twice the triangle's signed area: negative at a reflex corner, near zero on a straight run,
    // and neither can be clipped. What passes is counter-clockwise, as InsideTriangle needs.
    if (Cross(b - a, c - a) < Mathf::Epsilon) return false;
    for (int p = 0; p < static_cast<int>(ring.size()); ++p)
        if (p != u && p != v && p != w && InsideTriangle(a, b, c, path[ring[p]])) return false;
    return true;
}

// Barycentric, bounds included, so that either winding counts.
bool InTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    const float d = Cross(b - a, c - a);
    // Three points on one line enclose nothing, and d is the divisor below.
    if (d == 0) return false;
    const float s = Cross(p - a, c - a) / d, t = Cross(b - a, p - a) / d;
    return s >= 0 && t >= 0 && s + t <= 1;
}

bool OnOutline(const SketchPath& path, Vector2 p) {
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector2 a = path[i], b = path[(i + 1) % path.size()];
        // The cross product is zero along the whole infinite line through a and b, so the box
        // limits the match to the edge itself.
        const bool within = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
                            p.y <= std::max(a.y, b.y);
        if (within && Mathf::Approximately(Cross(b - a, p - a), 0)) return true;
    }
    return false;
}

// Triangle borders count, so a point on the cut between two triangles is not missed. Points on the
// outline count too, which is why LiesInside rules those out separately.
bool InsideFill(const SketchPath& path, const std::vector<int>& triangles, Vector2 p) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (InTriangle(path[triangles[t]], path[triangles[t + 1]], path[triangles[t + 2]], p)) return true;
    return false;
}

// A point shared with the other outline's border only means the regions meet at a corner;
// dropping both for it would erase two solid regions.
bool LiesInside(const SketchPath& inner, const SketchPath& outer, const std::vector<int>& outerTriangles) {
    return std::any_of(inner.begin(), inner.end(),
                       [&](Vector2 p) { return InsideFill(outer, outerTriangles, p) && !OnOutline(outer, p); });
}

}  // namespace

std::vector<int> TriangulateOutline(const SketchPath& path) {
    std::vector<int> indices;
    const int n = static_cast<int>(path.size());
    if (n < 3) return indices;
    std::vector<int> ring(static_cast<size_t>(n));
    // The ring holds point indices in counter-clockwise order whichever way the path runs, because
    // IsEar accepts only left turns.
    for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = SignedArea(path) > 0 ? i : n - 1 - i;
    int m = n, tries = 2 * m;
    for (int v = m - 1; m > 2;) {
        // Two rounds over the remaining corners without an ear mean that none will come, as with a
        // self-crossing outline; the count starts again after each cut.
        if (tries-- <= 0) break;
        const int u = v >= m ? 0 : v;
        v = u + 1 >= m ? 0 : u + 1;
        const int w = v + 1 >= m ? 0 : v + 1;
        if (!IsEar(path, ring, u, v, w)) continue;
        indices.insert(indices.end(), {ring[u], ring[v], ring[w]});
        // The corner after the clipped one moves into slot v and becomes the next u; if v was the
        // last slot, the wrap above starts again at 0.
        ring.erase(ring.begin() + v);
        --m;
        tries = 2 * m;
    }
    // Reversing the whole list turns each triple round as well. The unit square is clipped as
    // 3,0,1 and 1,2,3 and leaves as 3,2,1 and 1,0,3, both clockwise.
    std::reverse(indices.begin(), indices.end());
    return indices;
}

std::vector<int> OuterOutlines(const std::vector<SketchPath>& paths) {
    std::vector<std::vector<int>> triangles;
    for (const SketchPath& path : paths) triangles.push_back(TriangulateOutline(path));
    std::vector<int> outer;
    for (size_t i = 0; i < paths.size(); ++i) {
        bool inside = false;
        // One containing path is enough to drop a path, so an island within a hole goes along with
        // the hole: both lie in the outermost outline. A path that gave no triangles contains
        // nothing.
        for (size_t j = 0; j < paths.size() && !inside; ++j)
            inside = j != i && LiesInside(paths[i], paths[j], triangles[j]);
        if (!inside) outer.push_back(static_cast<int>(i));
    }
    return outer;
}

void TilemapSketchGenerator::Awake() {
    meshFilter = gameObject()->GetComponent<MeshFilter>();
    meshRenderer = gameObject()->GetComponent<MeshRenderer>();
}

void TilemapSketchGenerator::Start() {
    tilemapObject = GameObject::FindWithTag("Tilemap");
    if (!tilemapObject) {
        Debug::LogError("Tilemap not found.");
        return;
    }
    // Nothing has been changed at this point, so a page without a composite keeps its visible
    // tiles and its collision.
    if (!CaptureOutlines()) return;
    const std::vector<int> outer = OuterOutlines(tilemaps);
    BuildFill(outer);
    DrawStrokes(outer);
    if (auto* tiles = tilemapObject->GetComponent<TilemapRenderer>()) tiles->SetEnabled(false);
    RebuildCollision(outer);
}

bool TilemapSketchGenerator::CaptureOutlines() {
    const auto* composite = tilemapObject->GetComponent<CompositeCollider2D>();
    if (!composite) {
        Debug::LogError("The tilemap '" + tilemapObject->name() + "' has no CompositeCollider2D to sketch.");
        return false;
    }
    Debug::LogDebug("No of sketch paths - " + std::to_string(composite->GetPathCount()));
    // Held as the generator's own list, so that the outlines outlast the collision rebuild.
    tilemaps = composite->paths();
    return true;
}

void TilemapSketchGenerator::BuildFill(const std::vector<int>& outer) {
    auto fill = std::make_shared<Mesh>();
    for (int i : outer) {
        // All regions share one mesh, while triangle indices count from 0 in each outline. With a
        // first outline of 4 points, index 2 of the second becomes 6.
        const int base = static_cast<int>(fill->vertices.size());
        for (Vector2 p : tilemaps[i]) fill->vertices.push_back(transform()->TransformPoint({p.x, p.y, 0}));
        for (int index : TriangulateOutline(tilemaps[i])) fill->triangles.push_back(base + index);
    }
    fill->RecalculateBounds();
    if (MeshFilter* filter = meshFilter.get()) filter->mesh = std::move(fill);
    if (MeshRenderer* renderer = meshRenderer.get()) {
        // Below the strokes' order of 0, so the pencil lines stay on top of the fill.
        renderer->sortingOrder = -1;
        renderer->texture = material;
    }
}

void TilemapSketchGenerator::DrawStrokes(const std::vector<int>& outer) {
    // Picks an index into `lineCount`, and StrokeCount calls it afresh before each further stroke.
    // With the default bag 1, 1, 2, 2, 2 the first draw always allows a stroke, three of the five
    // entries allow a second, and none allows a third.
    auto draw = [](int size) { return Random::Range(0, size); };
    for (int i : outer) {
        const SketchPath& path = tilemaps[i];
        for (size_t p = 0; p < path.size(); ++p)
            for (int s = StrokeCount(lineCount, draw); s > 0; --s) DrawStroke(path[p], path[(p + 1) % path.size()]);
    }
}

void TilemapSketchGenerator::DrawStroke(Vector2 from, Vector2 to) {
    GameObject* stroke = GameObject::Create("Stroke");
    stroke->transform()->SetParent(transform(), true);
    auto* line = stroke->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    // Each end is moved on its own, by at most `randomness` units, so repeated strokes of one edge
    // differ in slant and length and neighbouring edges need not meet exactly.
    const Vector2 a = from + Random::insideUnitCircle() * randomness;
    const Vector2 b = to + Random::insideUnitCircle() * randomness;
    line->positions = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    line->sortingOrder = 0;
    line->texture = lineMaterial;
    line->textureMode = LineTextureMode::Tile;
    line->tileLength = k_StrokeTileLength;
    const float extra = Random::Range(0.0f, lineWidthOffsetMax);
    // The integer range leaves out its upper bound, so this is a draw between 1 and 2. At the
    // defaults one end is 0.09 wide and the other between 0.09 and 0.18.
    const bool widerEnd = Random::Range(1, 3) == 1;
    line->startWidth = widerEnd ? lineWidth : lineWidth + extra;
    line->endWidth = widerEnd ? lineWidth + extra : lineWidth;
}

// The engine's composite merges tile colliders only, and its outlines are one-sided: a body that
// a portal leaves inside a wall drops out of it instead of falling through the page. So the
// outer outlines feed the composite as a tile collider whose cells are those inside them.
void TilemapSketchGenerator::RebuildCollision(const std::vector<int>& outer) {
    const auto* map = tilemapObject->GetComponent<Tilemap>();
    auto* tiles = tilemapObject->GetComponent<TilemapCollider2D>();
    // Without both components the collision stays as it was, though the sketch is already drawn.
    if (!map || !tiles) return;
    std::vector<std::vector<int>> fills;
    for (int i : outer) fills.push_back(TriangulateOutline(tilemaps[i]));
    std::vector<bool> solid;
    // Empty cells that an outline closes in become solid, and everything in them is left inside
    // the ground: a designer who drew a closed room hears of it.
    int filled = 0;
    // Starts inside out, so that the first filled cell sets all four bounds.
    int lowX = map->width(), lowY = map->height(), highX = -1, highY = -1;
    for (int y = 0; y < map->height(); ++y)
        for (int x = 0; x < map->width(); ++x) {
            // The centre decides for the whole cell: an outline that cuts through a cell makes it
            // solid only if it covers the centre.
            const Vector2 centre = map->CellCenterLocal({x, y});
            bool inside = false;
            for (size_t k = 0; k < outer.size() && !inside; ++k)
                inside = InsideFill(tilemaps[outer[k]], fills[k], centre);
            // One entry per cell, row by row with x running fastest, empty cells included, so the
            // list matches the width and height handed to SetTiles.
            solid.push_back(inside);
            if (inside && !map->IsSolid(x, y)) {
                ++filled;
                lowX = std::min(lowX, x);
                lowY = std::min(lowY, y);
                highX = std::max(highX, x);
                highY = std::max(highY, y);
            }
        }
    if (filled > 0)
        Debug::LogWarning("The tilemap '" + tilemapObject->name() + "' closes in " + std::to_string(filled) +
                          " empty cells between cells (" + std::to_string(lowX) + ", " + std::to_string(lowY) +
                          ") and (" + std::to_string(highX) + ", " + std::to_string(highY) +
                          "): they become solid ground. Leave an opening to keep a room open.");
    // The old collider must stop counting, or its cells would be merged along with the new ones.
    tiles->SetEnabled(false);
    tilemapObject->AddComponent<TilemapCollider2D>()->SetTiles(map->origin(), map->cellSize(), map->width(),
                                                               map->height(), std::move(solid));
}

}  // namespace folio
