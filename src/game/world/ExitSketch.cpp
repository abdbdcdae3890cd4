#include "world/ExitSketch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteLibrary.h"
#include "world/PageOutlines.h"
#include "world/SketchMarks.h"

#include <algorithm>
#include <cmath>

namespace folio {

FOLIO_REGISTER(ExitSketch) {
    type.Field("doorHeight", &ExitSketch::doorHeight);
    type.Field("swingPeriod", &ExitSketch::swingPeriod);
    type.Field("openMin", &ExitSketch::openMin);
    type.Field("openMax", &ExitSketch::openMax);
}

namespace {

constexpr const char* k_Doorway = "exit_doorway";
constexpr const char* k_Leaf = "exit_leaf";
constexpr const char* k_Threshold = "exit_threshold";
// The doorway's opening within its frame, in the frame's pixels from the pivot (the threshold's
// middle): the door hangs on the left jamb.
constexpr float k_OpeningLeftPx = -42;
constexpr float k_ThresholdThickness = 0.8f;
// The sign lettered over the lintel, in the page's pencil letters.
constexpr const char* k_Sign = "next page";
constexpr float k_SignScale = 0.55f;
constexpr float k_SignGap = 0.3f;
// How far under the area the floor may lie: an area drawn a little above the floor still stands
// on it.
constexpr float k_FloorSearch = 1.5f;

Rect AreaOf(const GameObject& go) {
    const auto* box = go.GetComponent<BoxCollider2D>();
    const Vector3 scale = go.transform()->lossyScale();
    const Vector2 size = box ? box->size() : Vector2{1, 1}, offset = box ? box->offset() : Vector2{};
    const Vector3 centre = go.transform()->TransformPoint({offset.x, offset.y, 0});
    const float w = std::abs(size.x * scale.x), h = std::abs(size.y * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

}  // namespace

ExitSketch::Layout ExitSketch::LayoutOn(const PageOutlines& page) const {
    Layout l;
    l.area = AreaOf(*gameObject());
    const Vector2 middle = l.area.center();
    // The floor is whatever solid lies under the area: ground, a ledge, a wall's top.
    const Vector2 top{middle.x, l.area.y + l.area.height};
    const float search = l.area.height + k_FloorSearch;
    const RaycastHit2D hit = Physics2D::Raycast(top, Vector2::down(), search, LayerMask::GetMask({"Platform"}));
    l.floor = hit ? hit.point.y : page.FloorUnder(top, search).value_or(l.area.y);
    l.base = {middle.x, l.floor};
    const SpriteFrame* frame = SpriteLibrary::Find(k_Doorway);
    const Vector2 size = frame ? frame->size() : Vector2{2, 3};
    l.scale = doorHeight / size.y;
    const Rect door{middle.x - size.x * l.scale * 0.5f, l.floor, size.x * l.scale, doorHeight};
    const Rect threshold{l.area.x, l.floor - 0.15f, l.area.width, 0.3f};
    const float signWidth = SketchMarks::TextWidth(k_Sign, k_SignScale);
    l.sign = {middle.x - signWidth * 0.5f, l.floor + doorHeight + k_SignGap};
    const Rect sign{l.sign.x, l.sign.y - 0.25f * k_SignScale, signWidth, k_SignScale};
    l.goal = Union(Union(Union(l.area, door), threshold), sign);
    return l;
}

void ExitSketch::Start() {
    m_marks = GetComponent<SketchMarks>();
    SketchMarks* marks = m_marks.get();
    if (!marks) return;
    const Layout l = LayoutOn(PageOutlines::OfPage());
    marks->Clear();
    marks->AddStrip(k_Threshold, {l.area.x, l.floor + 0.05f}, {l.area.x + l.area.width, l.floor + 0.05f},
                    k_ThresholdThickness, Color::white());
    marks->Add({k_Doorway, l.base, {1, 0}, {l.scale, l.scale}, 1, Color::white()});
    marks->AddText(k_Sign, l.sign, k_SignScale, {1, 1, 1, 0.85f});
    const SpriteFrame* doorway = SpriteLibrary::Find(k_Doorway);
    const float unitsPerPx = doorway ? l.scale / doorway->pixelsPerUnit : l.scale / 64;
    m_leafScale = l.scale;
    m_leaf = marks->marks().size();
    marks->Add({k_Leaf,
                l.base + Vector2{k_OpeningLeftPx * unitsPerPx, 2 * unitsPerPx},
                {1, 0},
                {m_leafScale * (1 - OpenNow()), m_leafScale},
                1,
                Color::white()});
}

// The door breathes between its two openings, easing at each end like a page lifting in a draught.
float ExitSketch::OpenNow() const {
    const float phase = swingPeriod > 0 ? Time::time() / swingPeriod : 0;
    const float t = 0.5f - 0.5f * std::cos(phase * 2 * Mathf::PI);
    return openMin + (openMax - openMin) * t;
}

void ExitSketch::Update() {
    SketchMarks* marks = m_marks.get();
    if (SketchMark* leaf = marks ? marks->Edit(m_leaf) : nullptr) leaf->scale.x = m_leafScale * (1 - OpenNow());
}

}  // namespace folio
