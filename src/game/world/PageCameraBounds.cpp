#include "world/PageCameraBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/FollowCamera.h"
#include "world/PageBounds.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(PageCameraBounds) { type.Field("margin", &PageCameraBounds::margin); }

FOLIO_REGISTER(PageCameraView) {}

namespace {
Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect Union(const Rect& a, const Rect& b) {
    const Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vector2 hi{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y)};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

FollowCamera* PageCameraBounds::Rig() {
    if (FollowCamera* rig = m_rig.get(); rig && !rig->IsDestroyRequested()) return rig;
    m_rig = GetComponent<FollowCamera>();
    return m_rig.get();
}

std::optional<Rect> PageCameraBounds::Frame() const {
    std::optional<Rect> frame;
    PageCameraView::ForEachActive([&](const PageCameraView& view) {
        if (const std::optional<Rect> area = view.Area()) frame = frame ? Union(*frame, *area) : *area;
    });
    if (frame) return frame;
    if (const std::optional<Rect> page = PageWorldBounds()) return Grown(*page, margin);
    return std::nullopt;
}

void PageCameraBounds::LateUpdate() {
    FollowCamera* rig = Rig();
    if (!rig) return;
    const std::optional<Rect> page = PageWorldBounds();
    rig->confine = page.has_value();
    if (page) rig->bounds = Grown(*page, margin);
    const std::optional<Rect> frame = Frame();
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
    const Vector2 half = box->size() * 0.5f, at = box->offset();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    for (const Vector2 corner :
         {at - half, at + half, Vector2{at.x - half.x, at.y + half.y}, Vector2{at.x + half.x, at.y - half.y}}) {
        const Vector3 w = transform()->TransformPoint({corner.x, corner.y, 0});
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace folio
