#pragma once
// Draws a page's exit as the goal: a pencil doorway, lettered "next page" over its lintel,
// standing on the floor under the exit area,
// its door (a sheet of the page with a dog-eared corner) swinging gently ajar, and a warm dashed
// threshold along the floor across the whole area, where Juno's feet must stand. It is drawn from
// the exit object's BoxCollider2D, so a tall area, a wide one and a thin strip at floor level all
// get the same door on the same floor.
//
// Needs a SketchMarks on the same object (the exit template carries both).
//
// Data fields: "doorHeight" (units, the doorway's outer height: Juno's 1.9 and some headroom),
// "swingPeriod" (seconds per swing of the door), "openMin", "openMax" (how far the door stands
// open, 0 shut to 1 flat against the frame).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class PageOutlines;
class SketchMarks;

class ExitSketch : public Component {
    FOLIO_TYPE(ExitSketch)
public:
    float doorHeight = 2.5f;
    float swingPeriod = 2.6f;
    float openMin = 0.45f;
    float openMax = 0.62f;

    struct Layout {
        Rect area;     // the exit area, world units
        float floor;   // the floor the door stands on: the highest surface under the area's middle
        Vector2 base;  // middle of the doorway's threshold
        float scale;   // of the doorway frame
        Vector2 sign;  // where the sign over the door starts, on its baseline
        Rect goal;     // everything the exit draws, with its area
    };
    // Where the exit draws, against the page's outlines; worked out from the collider alone, so
    // that other decorations can keep clear of it before it has drawn.
    Layout LayoutOn(const PageOutlines& page) const;

    void Start() override;
    void Update() override;

private:
    float OpenNow() const;

    Ref<SketchMarks> m_marks;
    size_t m_leaf = 0;
    float m_leafScale = 0;
};

}  // namespace folio
