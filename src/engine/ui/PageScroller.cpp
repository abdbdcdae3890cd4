/*
 * Slides a row of pages by moving the content's anchored x. A drag moves it directly and suspends
 * the easing; its end may change the page, after which Update draws the content towards the x of
 * the current page. Page changes all pass through SetPage, which clamps and notifies.
 */
#include "engine/ui/PageScroller.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace folio {

FOLIO_REGISTER(PageScroller) {
    type.Field("content", &PageScroller::content);
    type.Field("pageWidth", &PageScroller::pageWidth);
    type.Field("swipeFraction", &PageScroller::swipeFraction);
    type.Field("snapSpeed", &PageScroller::snapSpeed);
    type.Field("onPageChanged", &PageScroller::onPageChanged);
    type.Operation("Previous", &PageScroller::Previous);
    type.Operation("Next", &PageScroller::Next);
    type.Operation("SetPage", &PageScroller::SetPage);
    type.Operation("SetPageImmediate", &PageScroller::SetPageImmediate);
}

// At least 1, even without content, so that the clamp in SetPage has a valid range.
int PageScroller::pageCount() const { return content ? std::max(1, content->transform()->childCount()) : 1; }

float PageScroller::Scale() const { return Canvas::ScaleOf(*gameObject()); }

void PageScroller::SetPage(int page) {
    const int clamped = std::clamp(page, 0, pageCount() - 1);
    if (clamped == m_page) return;
    m_page = clamped;
    onPageChanged.Invoke(m_page);
}

void PageScroller::SetPageImmediate(int page) {
    SetPage(page);
    // Runs even when the page is unchanged, which ends a slide still under way.
    if (content) content->anchoredPosition.x = TargetX();
}

void PageScroller::OnBeginDrag(PointerEventData&) {
    m_dragging = true;
    m_dragStartX = content ? content->anchoredPosition.x : 0;
}

void PageScroller::OnDrag(PointerEventData& e) {
    // Measured from the press, in reference pixels: 300 screen pixels at scale 1.5 move the
    // content by 200.
    if (content) content->anchoredPosition.x = m_dragStartX + (e.position.x - e.pressPosition.x) / Scale();
}

void PageScroller::OnEndDrag(PointerEventData& e) {
    m_dragging = false;
    const float moved = (e.position.x - e.pressPosition.x) / Scale();
    // With the defaults the threshold is 384; dragging left goes to the next page.
    if (std::abs(moved) >= pageWidth * swipeFraction) SetPage(m_page + (moved < 0 ? 1 : -1));
}

void PageScroller::Update() {
    if (m_dragging || !content) return;
    float& x = content->anchoredPosition.x;
    // Capped at 1 so that a long frame lands on the target instead of passing it.
    const float step = std::min(1.0f, snapSpeed * Time::unscaledDeltaTime());
    x += (TargetX() - x) * step;
    if (std::abs(TargetX() - x) < 0.5f) x = TargetX();
}

}  // namespace folio
