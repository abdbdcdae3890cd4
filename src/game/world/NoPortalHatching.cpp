#include "world/NoPortalHatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "world/PageOutlines.h"
#include "world/SketchMarks.h"

#include <cmath>

namespace folio {

FOLIO_REGISTER(NoPortalHatching) {
    type.Field("thickness", &NoPortalHatching::thickness);
    type.Field("checkDepth", &NoPortalHatching::checkDepth);
}

namespace {

constexpr const char* k_Hatch = "no_portals_hatch";
// Stretches shorter than this are corners grazed by the zone, not surfaces to mark.
constexpr float k_ShortestStretch = 0.2f;

Rect BoxOf(const GameObject& go, const BoxCollider2D& box) {
    const Vector3 scale = go.transform()->lossyScale();
    const Vector3 centre = go.transform()->TransformPoint({box.offset().x, box.offset().y, 0});
    const float w = std::abs(box.size().x * scale.x), h = std::abs(box.size().y * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

}  // namespace

std::vector<NoPortalHatching::Stretch> NoPortalHatching::RefusedOn(const PageOutlines& page) const {
    std::vector<Stretch> out;
    const auto* box = GetComponent<BoxCollider2D>();
    if (!box) return out;
    const Rect r = BoxOf(*gameObject(), *box);
    if (!box->isTrigger()) {
        const Vector2 a = r.min(), b{r.x + r.width, r.y}, c = r.max(), d{r.x, r.y + r.height};
        return {{d, c, {0, 1}}, {a, b, {0, -1}}, {a, d, {-1, 0}}, {b, c, {1, 0}}};
    }
    for (const PageOutlines::Edge& e : page.Edges()) {
        const Vector2 behind = e.outward * -checkDepth;
        float t0, t1;
        if (!ClipSegment(e.from + behind, e.to + behind, r, t0, t1)) continue;
        const Vector2 from = e.from + (e.to - e.from) * t0, to = e.from + (e.to - e.from) * t1;
        if (Vector2::Distance(from, to) >= k_ShortestStretch) out.push_back({from, to, e.outward});
    }
    return out;
}

void NoPortalHatching::Start() {
    m_stretches = RefusedOn(PageOutlines::OfPage());
    auto* marks = GetComponent<SketchMarks>();
    if (!marks) return;
    marks->marks.clear();
    for (const Stretch& s : m_stretches) {
        // The band's top edge lies on the left of its direction: run it so that left is outward.
        const Vector2 along{s.outward.y, -s.outward.x};
        const bool forward = Vector2::Dot(s.to - s.from, along) >= 0;
        marks->AddStrip(k_Hatch, forward ? s.from : s.to, forward ? s.to : s.from, thickness, Color::white());
    }
}

}  // namespace folio
