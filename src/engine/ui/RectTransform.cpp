/*
 * Computes where elements sit on screen by walking up the tree to the nearest canvas, or the root,
 * and applying each layout on the way back down. Nothing is stored, so a changed field or parent
 * shows in the next query, and the cost grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace folio {

FOLIO_REGISTER(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::ScreenRect() const { return ScreenRectOf(*gameObject()); }

Rect RectTransform::ScreenRectOf(const GameObject& go) {
    // Ends the walk, so a nested canvas also fills the screen whatever its parent's rectangle.
    if (go.GetComponent<Canvas>())
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Transform* parent = go.transform()->parent();
    const Rect parentRect = parent
                                ? ScreenRectOf(*parent->gameObject())
                                : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const auto* rect = go.GetComponent<RectTransform>();
    return rect ? rect->Layout(parentRect, Canvas::ScaleOf(go)) : parentRect;
}

// For example, default anchors, pivot and size in a 1920 by 1080 parent at scale 2, with
// anchoredPosition (10, 0): both anchors fall at (960, 540), the size is 200, the pivot lands at
// (980, 540) and the rectangle starts at (880, 440).
Rect RectTransform::Layout(const Rect& parent, float scale) const {
    const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vector2 size{hi.x - lo.x + sizeDelta.x * scale, hi.y - lo.y + sizeDelta.y * scale};
    const Vector2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x * scale,
                          lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y * scale};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

}  // namespace folio
