#pragma once
// A stroke through a list of points: a ribbon whose width runs linearly from `startWidth` at the
// first point to `endWidth` at the last (units, measured along the length), with mitred joints.
//
// Texture: a sprite frame laid along the ribbon, its top edge on the left of the direction of
// travel. Stretch lays it once over the whole length; Tile repeats it every `tileLength` units,
// the last repeat cut short where the line ends.
//
// Data fields: "positions" (list of points), "useWorldSpace" (true: the points are world
// positions; false: in the object's local frame), "startWidth", "endWidth", "color", "texture"
// (sprite frame name, "" for flat colour), "textureMode" ("Stretch" or "Tile"), "tileLength",
// "sortingLayer", "sortingOrder".

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBinding.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace folio {

enum class LineTextureMode { Stretch, Tile };

// One piece of a ribbon: corners start-right, end-right, end-left, start-left (right and left of
// the direction of travel) and the texture's u at its start and end (0..1). v is 1 on the right
// edge and 0 on the left.
struct LineQuad {
    std::array<Vector2, 4> corners;
    float u0 = 0, u1 = 1;
};

// The pieces of a ribbon through `points`: one per segment, and with Tile one more wherever a
// repeat of `tileLength` units begins inside a segment. Repeated points are skipped; fewer than
// two distinct points give nothing.
std::vector<LineQuad> BuildLineQuads(const std::vector<Vector2>& points, float startWidth, float endWidth,
                                     LineTextureMode mode, float tileLength);

class LineRenderer : public Renderer {
    FOLIO_TYPE(LineRenderer)
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color = Color::white();
    std::string texture;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileLength = 1;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (reads give the origin).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    // The points in world units and the box around them. Kept from frame to frame and worked out
    // again only when the points, useWorldSpace or the transform change: the strokes of a page's
    // sketch never move, and visibility asks for their bounds every frame.
    struct WorldPointCache {
        bool valid = false;
        bool useWorldSpace = true;
        uint64_t transformChanges = 0;
        std::vector<Vector3> positions;  // what the rest was made from
        std::vector<Vector2> points;
        Vector2 lo, hi;  // corners of the box around `points`
    };
    const WorldPointCache& World() const;

    mutable WorldPointCache m_world;
    SpriteBinding m_bound;  // what `texture` named when last drawn
};

}  // namespace folio
