/*
 * Measures the page's tiles in each LateUpdate and hands the follow rig one rectangle to stay
 * within and one to keep in view, each with a flag saying whether it applies. PageCameraView
 * objects enter a static list when constructed and leave it when destroyed; FrameOf joins the
 * areas of the active ones.
 */
#include "world/PageCameraBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/FollowCamera.h"
#include "world/PageBounds.h"

#include <algorithm>
#include <initializer_list>

namespace folio {

FOLIO_REGISTER(PageCameraBounds) { type.Field("margin", &PageCameraBounds::margin); }

FOLIO_REGISTER(PageCameraView) {}

namespace {
Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The smallest upright box holding every point.
Rect BoxAround(std::initializer_list<Vector2> points) {
    // Starting inverted lets the first point set both limits; an empty list would leave them
    // infinite.
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    for (const Vector2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

FollowCamera* PageCameraBounds::Rig() {
    if (FollowCamera* rig = m_rig.get(); rig && !rig->IsDestroyRequested()) return rig;
    m_rig = GetComponent<FollowCamera>();
    return m_rig.get();
}

std::optional<Rect> PageCameraBounds::FrameOf(const std::optional<Rect>& page) const {
    std::optional<Rect> frame;
    PageCameraView::ForEachActive([&](const PageCameraView& view) {
        // The union spans gaps too: views covering 0..4 and 6..10 across give a frame of 0..10.
        // The margin is not added to views, only to the whole page below.
        if (const std::optional<Rect> area = view.Area())
            frame = frame ? BoxAround({frame->min(), frame->max(), area->min(), area->max()}) : *area;
    });
    if (frame) return frame;
    if (page) return Grown(*page, margin);
    return std::nullopt;
}

void PageCameraBounds::LateUpdate() {
    FollowCamera* rig = Rig();
    if (!rig) return;
    const std::optional<Rect> page = PageWorldBounds();
    // The flag is rewritten each frame, so once the tiles are gone the old bounds left in the rig
    // no longer apply.
    rig->confine = page.has_value();
    if (page) rig->bounds = Grown(*page, margin);
    const std::optional<Rect> frame = FrameOf(page);
    rig->framing = frame.has_value();
    if (frame) rig->frame = *frame;
}

// -- PageCameraView --

PageCameraView::PageCameraView() { Live().push_back(this); }

PageCameraView::~PageCameraView() { std::erase(Live(), this); }

std::vector<PageCameraView*>& PageCameraView::Live() {
    static std::vector<PageCameraView*> s_live;
    return s_live;
}

std::optional<Rect> PageCameraView::Area() const {
    const auto* box = GetComponent<BoxCollider2D>();
    if (!box) return std::nullopt;
    // The corners are worked out in local space and transformed one by one, so a turned view
    // yields the upright box around it.
    const Vector2 half = box->size() * 0.5f, at = box->offset();
    const Transform* t = transform();
    auto world = [t](Vector2 local) { return Vector2(t->TransformPoint({local.x, local.y, 0})); };
    return BoxAround({world(at - half), world(at + half), world({at.x - half.x, at.y + half.y}),
                      world({at.x + half.x, at.y - half.y})});
}

}  // namespace folio
