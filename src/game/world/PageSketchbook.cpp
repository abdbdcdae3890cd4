#include "world/PageSketchbook.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "world/AreaSketch.h"
#include "world/ExitSketch.h"
#include "world/NoPortalHatching.h"
#include "world/PageBounds.h"
#include "world/PageOutlines.h"
#include "world/SketchMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

namespace folio {

FOLIO_REGISTER(PageSketchbook) {
    type.Field("clearance", &PageSketchbook::clearance);
    type.Field("marginInset", &PageSketchbook::marginInset);
    type.Field("letterScale", &PageSketchbook::letterScale);
    type.Field("doodlesPerArea", &PageSketchbook::doodlesPerArea);
}

namespace {

constexpr Color k_Graphite{1, 1, 1, 0.85f};
constexpr Color k_Faint{1, 1, 1, 0.42f};
constexpr const char* k_Margin = "margin_rule";
constexpr const char* k_Hatch = "no_portals_hatch";
// The templates whose objects hatch a page; the key is lettered on the first page that has one.
constexpr const char* k_HatchingTemplates[] = {"NoPortalZone", "NoPortalsWall"};
// Distance from the top of the first view down to the title's baseline, as a share of the view's
// height: clear of the hearts and the clock drawn over the view's top, which scale with the view.
constexpr float k_TitleDrop = 0.27f;
constexpr float k_NumberScale = 1.5f;
// Units between two doodles of one drawing: more than a view is wide.
constexpr float k_SameDoodleApart = 24;
// The hatching's key: a swatch this long, a gap, the words, all this far under the title.
constexpr const char* k_Key = "= portals do not stick here";
constexpr float k_KeyHatch = 0.9f, k_KeyGap = 0.15f, k_KeyDrop = 0.8f;
// How far above Juno the camera looks (the level's follow offset, roughly).
constexpr float k_FollowHeight = 1.5f;

struct PlanEntry {
    std::string scene, displayName;
    bool named = true;  // false: the plan calls it by its number
};

// The pages of the plan in play order, with their display names as the plan gives them (unnamed
// ones named by the plan's format). The levels code reads the same file the same way; this layer
// lies below it and reads the file itself.
std::vector<PlanEntry> ReadPlan() {
    std::vector<PlanEntry> pages;
    const std::optional<std::string> text = Resources::LoadText("game_configs");
    if (!text) return pages;
    JsonDocument doc = ParseJsonDocument(*text, "game_configs.json");
    if (!doc || !doc.value.is_object()) return pages;
    const auto format = doc.value.value("pageDisplayNameFormat", std::string());
    const auto chapters = doc.value.find("chapters");
    if (chapters == doc.value.end() || !chapters->is_array()) return pages;
    for (const auto& chapter : *chapters) {
        const auto list = chapter.is_object() ? chapter.find("pages") : chapter.end();
        if (!chapter.is_object() || list == chapter.end() || !list->is_array()) continue;
        for (const auto& page : *list) {
            if (!page.is_object()) continue;
            PlanEntry entry{page.value("name", std::string()), page.value("displayName", std::string())};
            if (entry.displayName.empty()) {
                entry.named = false;
                for (char c : format)
                    entry.displayName += c == '%' ? std::to_string(pages.size() + 1) : std::string(1, c);
            }
            pages.push_back(std::move(entry));
        }
    }
    return pages;
}

bool MapHasHatching(const std::string& scene) {
    const std::string name = "scenes/" + scene + ".tmj";
    if (!Resources::Resolve(name)) return false;  // a page still to be drawn, or not a map
    const std::optional<std::string> text = Resources::LoadText(name);
    if (!text) return false;
    JsonDocument doc = ParseJsonDocument(*text, scene + ".tmj");
    if (!doc || !doc.value.is_object() || !doc.value.contains("layers") || !doc.value["layers"].is_array())
        return false;
    for (const auto& layer : doc.value["layers"]) {
        if (!layer.is_object() || !layer.contains("objects") || !layer["objects"].is_array()) continue;
        for (const auto& object : layer["objects"]) {
            if (!object.is_object()) continue;
            const std::string type = object.value("type", object.value("class", std::string()));
            for (const char* hatching : k_HatchingTemplates)
                if (type == hatching) return true;
        }
    }
    return false;
}

// A stable seed from the page's name (FNV-1a), so that each page keeps its own doodles.
uint32_t SeedOf(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Uniform in [lo, hi) from the generator's raw output, the same on every standard library.
float Uniform(std::mt19937& rng, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() >> 8) / static_cast<float>(1u << 24);
}

Rect ColliderBox(const GameObject& go, const BoxCollider2D& box) {
    const Vector3 scale = go.transform()->lossyScale();
    const Vector3 centre = go.transform()->TransformPoint({box.offset().x, box.offset().y, 0});
    const float w = std::abs(box.size().x * scale.x), h = std::abs(box.size().y * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

struct DoodleKind {
    const char* sprite;
    float minScale, maxScale, maxTurn;  // turn in degrees either way
    Color color;
};
const DoodleKind k_Doodles[] = {
    {"doodle_spiral", 0.6f, 0.95f, 30, k_Faint},       {"doodle_star", 0.55f, 0.85f, 20, k_Faint},
    {"doodle_flower", 0.65f, 0.95f, 12, k_Faint},      {"doodle_house", 0.7f, 1.0f, 8, k_Faint},
    {"doodle_cube", 0.55f, 0.8f, 15, k_Faint},         {"doodle_cloud", 0.7f, 1.0f, 6, k_Faint},
    {"doodle_sun", 0.6f, 0.9f, 20, k_Faint},           {"doodle_plane", 0.65f, 0.95f, 20, k_Faint},
    {"smudge_smear", 0.8f, 1.3f, 40, {1, 1, 1, 0.5f}}, {"smudge_thumb", 0.6f, 0.9f, 30, {1, 1, 1, 0.45f}},
    {"eraser_0", 0.8f, 1.2f, 14, {1, 1, 1, 0.7f}},     {"eraser_1", 0.8f, 1.2f, 14, {1, 1, 1, 0.7f}},
};

}  // namespace

struct PageSketchbook::Surroundings {
    Rect page;
    PageOutlines outlines;
    std::vector<Rect> keepOut;  // ledges, water, refusing walls, exits' goals
    float viewTop = 0;          // the top of the first view (the page stays open above)
    float viewLeft = 0;         // where the title may start to be seen in the first view
    float viewHeight = 12;
    std::string scene;
    std::string number, name;  // the page's number in the plan and its display name; none off the plan
    bool named = true;         // false: the page's name is its number
    bool keyed = false;        // this page letters the hatching's key
    std::optional<Rect> juno;  // where she first stands
};

void PageSketchbook::Start() {
    m_marks = GetComponent<SketchMarks>();
    const std::optional<Rect> page = PageWorldBounds();
    if (!m_marks.get() || !page) return;
    const Surroundings s = Survey(*page);
    m_marks.get()->Clear();
    m_placements.clear();
    DrawMargin(s);
    DrawTitle(s);
    DrawDoodles(s);
}

PageSketchbook::Surroundings PageSketchbook::Survey(const Rect& page) const {
    Surroundings s;
    s.page = page;
    s.outlines = PageOutlines::OfPage();
    s.scene = gameObject()->scene() ? gameObject()->scene()->name() : std::string();
    bool hatched = false;
    std::optional<Vector2> juno;
    const int playerLayer = Layers::NameToLayer("Player"), platformLayer = Layers::NameToLayer("Platform");
    if (Scene* scene = gameObject()->scene()) {
        scene->ForEachObject([&](GameObject& go) {
            if (!go.activeInHierarchy()) return;
            if (go.layer() == playerLayer && !juno) {
                const Vector3 at = go.transform()->position();
                juno = Vector2{at.x, at.y};
            }
            if (const auto* exit = go.GetComponent<ExitSketch>()) s.keepOut.push_back(exit->LayoutOn(s.outlines).goal);
            if (const auto* hatch = go.GetComponent<NoPortalHatching>())
                hatched = hatched || !hatch->RefusedOn(s.outlines).empty();
            const auto* box = go.GetComponent<BoxCollider2D>();
            if (box && (go.GetComponent<AreaSketch>() || (!box->isTrigger() && go.layer() == platformLayer)))
                s.keepOut.push_back(ColliderBox(go, *box));
        });
    }
    // No doodle behind Juno where she first stands: the page's first look is at her.
    if (juno) s.juno = Rect{juno->x - 1, juno->y, 2, 2.4f};
    const Camera* camera = Camera::main();
    s.viewHeight = 2 * (camera ? camera->orthographicSize : 6.0f);
    // The first view follows Juno from where she starts, and stays over the page.
    s.viewTop = s.page.y + s.viewHeight;
    if (juno) s.viewTop = std::max(s.viewTop, juno->y + k_FollowHeight + s.viewHeight * 0.5f);
    // Left enough to be in view on the narrowest screen the game supports (4:3).
    s.viewLeft = s.page.x + marginInset + 0.45f;
    if (juno) s.viewLeft = std::max(s.viewLeft, juno->x - s.viewHeight * 0.6f);

    // The key goes on the page whose hatching comes first in the plan.
    const std::vector<PlanEntry> plan = ReadPlan();
    s.keyed = hatched;
    for (size_t i = 0; i < plan.size() && plan[i].scene != s.scene; ++i)
        if (s.keyed && MapHasHatching(plan[i].scene)) s.keyed = false;
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].scene == s.scene) {
            s.number = std::to_string(i + 1);
            s.name = plan[i].displayName;
            s.named = plan[i].named;
            break;
        }
    return s;
}

bool PageSketchbook::Fits(const Surroundings& s, const Rect& box, float gap) const {
    if (box.x < s.page.x || box.y < s.page.y || box.x + box.width > s.page.x + s.page.width ||
        box.y + box.height > s.page.y + s.page.height)
        return false;
    const Rect around = Grown(box, clearance);
    if (s.outlines.Crosses(around) || s.outlines.IsSolid(box.center())) return false;
    for (const Rect& r : s.keepOut)
        if (Overlaps(around, r)) return false;
    for (const Placement& p : m_placements)
        if (p.kind != Kind::Margin && Overlaps(Grown(box, gap), p.bounds)) return false;
    return true;
}

// The rule runs the page's height wherever paper lies under it, stopping short of the ground and
// of anything else in its way.
void PageSketchbook::DrawMargin(const Surroundings& s) {
    const float x = s.page.x + marginInset, step = 0.1f, half = 0.07f;
    float runStart = 0;
    bool inRun = false;
    auto close = [&](float end) {
        if (inRun && end - runStart >= 0.5f) {
            m_marks.get()->AddStrip(k_Margin, {x, runStart}, {x, end}, 1, Color::white());
            m_placements.push_back({Kind::Margin, {x - half, runStart, 2 * half, end - runStart}});
        }
        inRun = false;
    };
    for (float y = s.page.y; y + step <= s.page.y + s.page.height + 1e-4f; y += step) {
        const Rect piece{x - half, y, 2 * half, step};
        if (Fits(s, piece, 0)) {
            if (!inRun) runStart = y;
            inRun = true;
        } else {
            close(y);
        }
    }
    close(s.page.y + s.page.height);
}

void PageSketchbook::DrawTitle(const Surroundings& s) {
    if (s.number.empty()) return;
    m_title = s.named ? s.number + "  " + s.name : s.name;
    const float numberScale = letterScale * k_NumberScale, keyScale = letterScale * 0.7f;
    const float numberWidth = s.named ? SketchMarks::TextWidth(s.number + " ", numberScale) : 0;
    const float lineWidth = numberWidth + SketchMarks::TextWidth(s.name, letterScale);
    const float keyWidth = k_KeyHatch + k_KeyGap + SketchMarks::TextWidth(k_Key, keyScale);
    const float width = std::max(lineWidth, s.keyed ? keyWidth : 0.0f);
    // The letters' cell is one unit at scale 1, its baseline a quarter up from the bottom.
    const float above = 0.75f * numberScale, below = 0.25f * letterScale + (s.keyed ? k_KeyDrop : 0.0f);

    // Down from the top of the first view, then along to the right, to the first place it fits.
    for (float dx = 0; dx < s.page.width; dx += 1.0f) {
        for (float drop = k_TitleDrop * s.viewHeight; s.viewTop - drop - below >= s.page.y; drop += 0.5f) {
            const Vector2 origin{s.viewLeft + dx, s.viewTop - drop};
            if (!Fits(s, {origin.x, origin.y - below, width, above + below}, 0.3f)) continue;
            SketchMarks& marks = *m_marks.get();
            Rect drawn{origin.x, origin.y, 0, 0};
            if (s.named) drawn = Union(drawn, marks.AddText(s.number, origin, numberScale, k_Graphite));
            drawn = Union(drawn, marks.AddText(s.name, origin + Vector2{numberWidth, 0}, letterScale, k_Graphite));
            m_placements.push_back({Kind::Title, drawn});
            if (s.keyed) DrawKey(origin - Vector2{0, k_KeyDrop}, keyScale);
            return;
        }
    }
}

// A swatch of the hatching and what it means, on a baseline from `base`.
void PageSketchbook::DrawKey(Vector2 base, float scale) {
    SketchMarks& marks = *m_marks.get();
    const Vector2 top = base + Vector2{0, 0.3f};
    marks.AddStrip(k_Hatch, top, top + Vector2{k_KeyHatch, 0}, 0.8f, Color::white());
    const Rect text = marks.AddText(k_Key, base + Vector2{k_KeyHatch + k_KeyGap, 0}, scale, k_Graphite);
    m_placements.push_back({Kind::Key, Union(Rect{base.x, base.y, k_KeyHatch, 0.3f}, text)});
}

void PageSketchbook::DrawDoodles(const Surroundings& s) {
    std::mt19937 rng(SeedOf(s.scene));
    const int count = static_cast<int>(s.page.width * s.page.height / 100 * doodlesPerArea + 0.5f);
    constexpr int k_Tries = 40;
    // Kinds come from a shuffled bag, so that a page shows many of them before any repeats.
    std::vector<size_t> bag;
    std::vector<SketchMark> drawn;
    for (int n = 0; n < count; ++n) {
        if (bag.empty()) {
            for (size_t k = 0; k < std::size(k_Doodles); ++k) bag.push_back(k);
            for (size_t k = bag.size() - 1; k > 0; --k) std::swap(bag[k], bag[rng() % (k + 1)]);
        }
        const DoodleKind& kind = k_Doodles[bag.back()];
        bag.pop_back();
        const float scale = Uniform(rng, kind.minScale, kind.maxScale);
        const float turn = Uniform(rng, -kind.maxTurn, kind.maxTurn) * Mathf::Deg2Rad;
        for (int attempt = 0; attempt < k_Tries; ++attempt) {
            const Vector2 at{Uniform(rng, s.page.x, s.page.x + s.page.width),
                             Uniform(rng, s.page.y, s.page.y + s.page.height)};
            SketchMark mark{kind.sprite, at, {std::cos(turn), std::sin(turn)}, {scale, scale}, 1, kind.color};
            const Rect box = SketchMarks::BoundsOf(mark);
            if (box.width <= 0 || !Fits(s, box, 0.8f) || (s.juno && Overlaps(Grown(box, clearance), *s.juno))) continue;
            // The same drawing twice in one view would look stamped.
            const bool repeats = std::any_of(drawn.begin(), drawn.end(), [&](const SketchMark& other) {
                return other.sprite == mark.sprite && Vector2::Distance(other.position, at) < k_SameDoodleApart;
            });
            if (repeats) continue;
            drawn.push_back(mark);
            m_marks.get()->Add(std::move(mark));
            m_placements.push_back({Kind::Doodle, box});
            break;
        }
    }
}

}  // namespace folio
