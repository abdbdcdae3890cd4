#pragma once
// The layout of an interface element, kept beside its Transform. The Transform still holds the
// hierarchy (parent and children, and so the draw order); the position, rotation and scale it
// holds are not read by the interface: where an element sits on screen comes from its
// RectTransform alone, relative to the rectangle of its parent.
//
// Within the parent's rectangle, anchorMin and anchorMax (0..1) mark the anchors: equal anchors
// pin the element to a point, distinct ones stretch it with the parent. sizeDelta is the size
// beyond the anchors' span, anchoredPosition the offset of the pivot from the point of the anchors
// at the pivot's place; both in reference pixels of the canvas (see Canvas.h), which the canvas
// scale turns into screen pixels.
//
// Screen rectangles are in pixels, origin bottom left, like the mouse and fingers. An element
// whose parent has no RectTransform fills its parent's rectangle; a Canvas fills the screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class RectTransform final : public Component {
    FOLIO_TYPE(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // This element's rectangle in screen pixels.
    Rect ScreenRect() const;
    // The screen rectangle of any object in an interface tree (see above).
    static Rect ScreenRectOf(const GameObject& go);
    // The rectangle of a child given its parent's rectangle and the canvas scale.
    Rect Layout(const Rect& parent, float scale) const;
};

}  // namespace folio
