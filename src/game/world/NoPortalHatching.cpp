#include "world/NoPortalHatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PlatformEffector2D.h"
#include "world/PageBounds.h"
#include "world/PageOutlines.h"
#include "world/SketchMarks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace folio {

FOLIO_REGISTER(NoPortalHatching) {
    type.Field("thickness", &NoPortalHatching::thickness);
    type.Field("checkDepth", &NoPortalHatching::checkDepth);
}

namespace {

constexpr const char* k_Hatch = "no_portals_hatch";
// Stretches shorter than this are corners grazed by the zone, not surfaces to mark.
constexpr float k_ShortestStretch = 0.2f;
constexpr float k_CoverStep = 0.25f;

Rect BoxOf(const GameObject& go, const BoxCollider2D& box) {
    const Vector3 scale = go.transform()->lossyScale();
    const Vector3 centre = go.transform()->TransformPoint({box.offset().x, box.offset().y, 0});
    const float w = std::abs(box.size().x * scale.x), h = std::abs(box.size().y * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

// Whether a wall placed over the page covers the surface at `p` (a lip laid on the ground hides
// the ground's top).
bool Covered(Vector2 p) {
    const Collider2D* c = Physics2D::OverlapPoint(p, LayerMask::GetMask({"Platform"}));
    return c && !c->isTrigger() && c->GetComponent<BoxCollider2D>() && !c->GetComponent<PlatformEffector2D>();
}

// The parts of `s` that no wall covers, in steps of k_CoverStep.
void AddUncovered(std::vector<NoPortalHatching::Stretch>& out, const NoPortalHatching::Stretch& s) {
    const float length = Vector2::Distance(s.from, s.to);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / k_CoverStep)));
    const Vector2 d = (s.to - s.from) / static_cast<float>(steps);
    int runStart = -1;
    auto close = [&](int end) {
        if (runStart >= 0 && static_cast<float>(end - runStart) * d.magnitude() >= k_ShortestStretch)
            out.push_back({s.from + d * static_cast<float>(runStart), s.from + d * static_cast<float>(end), s.outward});
        runStart = -1;
    };
    const std::optional<Rect> sheet = PageWorldBounds();
    for (int i = 0; i < steps; ++i) {
        const Vector2 outside = s.from + d * (static_cast<float>(i) + 0.5f) + s.outward * 0.1f;
        // The sheet's own edge faces nothing a portal could come from.
        const bool offPage = sheet && !sheet->Contains(outside);
        if (offPage || Covered(outside)) close(i);
        else if (runStart < 0) runStart = i;
    }
    close(steps);
}

}  // namespace

std::vector<NoPortalHatching::Stretch> NoPortalHatching::RefusedOn(const PageOutlines& page) const {
    std::vector<Stretch> out;
    const auto* box = GetComponent<BoxCollider2D>();
    if (!box) return out;
    const Rect r = BoxOf(*gameObject(), *box);
    if (!box->isTrigger()) {
        // A face laid against the ground is no surface a portal can reach.
        const Vector2 a = r.min(), b{r.x + r.width, r.y}, c = r.max(), d{r.x, r.y + r.height};
        for (const Stretch& face :
             {Stretch{d, c, {0, 1}}, Stretch{a, b, {0, -1}}, Stretch{a, d, {-1, 0}}, Stretch{b, c, {1, 0}}})
            if (!page.IsSolid((face.from + face.to) * 0.5f + face.outward * 0.1f)) out.push_back(face);
        return out;
    }
    for (const PageOutlines::Edge& e : page.Edges()) {
        const Vector2 behind = e.outward * -checkDepth;
        float t0, t1;
        if (!ClipSegment(e.from + behind, e.to + behind, r, t0, t1)) continue;
        const Vector2 from = e.from + (e.to - e.from) * t0, to = e.from + (e.to - e.from) * t1;
        AddUncovered(out, {from, to, e.outward});
    }
    return out;
}

void NoPortalHatching::Start() {
    m_stretches = RefusedOn(PageOutlines::OfPage());
    auto* marks = GetComponent<SketchMarks>();
    if (!marks) return;
    marks->Clear();
    for (const Stretch& s : m_stretches) {
        // The band's top edge lies on the left of its direction: run it so that left is outward.
        const Vector2 along{s.outward.y, -s.outward.x};
        const bool forward = Vector2::Dot(s.to - s.from, along) >= 0;
        marks->AddStrip(k_Hatch, forward ? s.from : s.to, forward ? s.to : s.from, thickness, Color::white());
    }
}

}  // namespace folio
