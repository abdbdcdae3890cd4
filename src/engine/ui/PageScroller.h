#pragma once
// A horizontal row of pages that a drag slides and that snaps to the nearest page. The pages are
// the children of `content` (a RectTransform placed at anchoredPosition.x = -page × pageWidth);
// page widths are in reference pixels. A drag farther than swipeFraction of a page goes one page
// on, a shorter one springs back; Previous / Next and SetPage step from code or bindings. The slide
// eases towards its page in unscaled time, so it runs on a paused game too.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

namespace folio {

class RectTransform;

class PageScroller final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    FOLIO_TYPE(PageScroller)
public:
    Ref<RectTransform> content;
    float pageWidth = 1920;
    float swipeFraction = 0.2f;
    float snapSpeed = 12;  // of the remaining distance per second
    Event<int> onPageChanged;

    int page() const { return m_page; }
    int pageCount() const;
    // Moves to a page (clamped), sliding there; onPageChanged reports a change.
    void SetPage(int page);
    // The same without the slide.
    void SetPageImmediate(int page);
    void Previous() { SetPage(m_page - 1); }
    void Next() { SetPage(m_page + 1); }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Update() override;

private:
    float TargetX() const { return -static_cast<float>(m_page) * pageWidth; }
    float Scale() const;

    int m_page = 0;
    bool m_dragging = false;
    float m_dragStartX = 0;
};

}  // namespace folio
