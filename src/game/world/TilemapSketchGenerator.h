#pragma once
// Draws a page as a pencil sketch: before its first frame it takes the solid outlines of the
// object tagged "Tilemap" from its composite collider, fills the outer ones with one flat mesh
// behind everything, strokes every outline edge once or twice with a slightly jittered pencil
// line, hides the tiles and rebuilds the collision from the outer outlines, so that holes inside
// a region turn solid. The generator's object carries the MeshFilter and MeshRenderer of the fill.
//
// Data fields: "material" (sprite frame of the fill, "" for flat colour), "lineMaterial" (sprite
// frame of the strokes), "lineCount", "randomness", "lineWidthOffsetMax", "lineWidth".

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace folio {

class MeshFilter;
class MeshRenderer;
struct Mesh;

using SketchPath = std::vector<Vector2>;

// Ear clipping of one closed outline: three point indices per triangle, all of one winding
// (clockwise) whichever way the outline runs. A degenerate outline gives the triangles found
// before clipping got stuck.
std::vector<int> TriangulateOutline(const SketchPath& path);

// The indices of the paths that lie inside no other path: the outer outlines, in order. A path
// that only touches another one at its border (two regions meeting at a corner) stays.
std::vector<int> OuterOutlines(const std::vector<SketchPath>& paths);

class TilemapSketchGenerator : public Component {
    FOLIO_TYPE(TilemapSketchGenerator)
public:
    std::string material;
    std::string lineMaterial = "pencil_line";
    std::vector<int> lineCount{1, 1, 2, 2, 2};
    float randomness = 0.1f;
    float lineWidthOffsetMax = 0.09f;
    float lineWidth = 0.09f;

    Ref<MeshFilter> meshFilter;
    Ref<MeshRenderer> meshRenderer;
    std::vector<SketchPath> tilemaps;
    Ref<GameObject> tilemapObject;

    void Awake() override;
    void Start() override;

    // How many strokes one edge gets: strokes are added until a limit drawn from the bag is no
    // greater than the count so far. The draw is injected so that tests can fix it.
    template <class DrawIndex>
    static int StrokeCount(const std::vector<int>& bag, DrawIndex&& draw);

private:
    bool CaptureOutlines();
    void BuildFill(const std::vector<int>& outer);
    void DrawStrokes(const std::vector<int>& outer);
    void DrawStroke(Vector2 from, Vector2 to);
    void RebuildCollision(const std::vector<int>& outer);

    // World units per repeat of the stroke texture along a line.
    static constexpr float k_StrokeTileLength = 4.0f;
};

template <class DrawIndex>
int TilemapSketchGenerator::StrokeCount(const std::vector<int>& bag, DrawIndex&& draw) {
    if (bag.empty()) return 0;
    int strokes = 0;
    while (bag[static_cast<size_t>(draw(static_cast<int>(bag.size())))] > strokes) ++strokes;
    return strokes;
}

}  // namespace folio
