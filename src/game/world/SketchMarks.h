#pragma once
// Pencil marks laid straight onto the page: each mark is a sprite frame placed by its pivot at a
// world position, turned so that the frame's x axis runs along `axis`, sized by `scale` and tinted
// by `color`. All marks of one atlas go out as one piece, so a page's decorations, its exit and
// its hatching cost a draw call per sorting slot however many marks they hold.
//
// A strip (AddStrip) repeats one frame end to end along a segment, the last repeat cut short
// where the segment ends, with the frame's top edge on the left of the direction of travel.
//
// Marks are world positions: they do not follow the object's transform.

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBinding.h"

#include <array>
#include <string>
#include <vector>

namespace folio {

struct SpriteFrame;

struct SketchMark {
    std::string sprite;
    Vector2 position;     // world units, where the frame's pivot lands
    Vector2 axis{1, 0};   // unit direction of the frame's x axis
    Vector2 scale{1, 1};  // times the frame's size in units
    float length = 1;     // the part of the frame's width drawn, 0..1, from its left edge
    Color color = Color::white();
};

class SketchMarks : public Renderer {
    FOLIO_TYPE(SketchMarks)
public:
    const std::vector<SketchMark>& marks() const { return m_marks; }
    void Add(SketchMark mark);
    void Clear();
    // A mark to change in place (an animated one); out-of-range indices give null.
    SketchMark* Edit(size_t index);

    // Adds the marks of a strip of `sprite` from `from` to `to`, `thickness` times the frame's
    // height; returns how many.
    int AddStrip(const std::string& sprite, Vector2 from, Vector2 to, float thickness, Color color);

    // Letters `text` (printable ASCII; other characters are skipped) in the pencil letters of the
    // sketchbook atlas, on a baseline from `origin`, `scale` times their one-unit cell; returns
    // the box of the letters drawn.
    Rect AddText(const std::string& text, Vector2 origin, float scale, Color color);
    // How far the pen moves over `text` at `scale`.
    static float TextWidth(const std::string& text, float scale);

    // The four corners of a mark (bottom left, bottom right, top right, top left of the frame),
    // world units; false when no atlas knows its sprite.
    static bool Corners(const SketchMark& mark, std::array<Vector2, 4>& out);
    // The box around a mark's corners; an empty box at its position when the sprite is unknown.
    static Rect BoundsOf(const SketchMark& mark);

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    static std::array<Vector2, 4> Corners(const SketchMark& mark, const SpriteFrame& frame);

    std::vector<SketchMark> m_marks;
    // One per mark, what its sprite named when last drawn or measured.
    mutable std::vector<SpriteBinding> m_bound;
    // Each mark's box and the box around them all, kept while the marks and the sprite library
    // stay as they were: visibility asks every frame, and a page's marks hardly ever change (an
    // animated mark is measured again alone).
    mutable std::vector<Rect> m_boxes;
    mutable std::vector<size_t> m_changed;  // marks to measure again
    mutable Rect m_bounds;
    mutable bool m_boundsStale = true;
    mutable unsigned m_libraryVersion = 0;  // the library's version the boxes were measured at
};

// The box around both boxes.
Rect Union(const Rect& a, const Rect& b);
// Whether two boxes share more than a border.
bool Overlaps(const Rect& a, const Rect& b);
// `r` grown by `margin` on every side.
Rect Grown(const Rect& r, float margin);

}  // namespace folio
