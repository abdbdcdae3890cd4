// Chapter 1's pages as they are loaded and drawn: the exit stands as a doorway on its floor, every
// surface that refuses portals carries the one hatch along it, and the sketchbook dressing (the
// margin, the title, the doodles) stays on the paper, off every drawn outline and every goal.
// The drawn geometry is read from the renderers after real frames and checked against the
// physics world and the page plan.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/tiled/Tilemap.h"
#include "levels/GameConfigs.h"
#include "levels/LevelTemplate.h"
#include "levels/TransitionPoint.h"
#include "world/MultiTags.h"
#include "world/PageSketchbook.h"
#include "world/SketchMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;
const char* const k_Pages[] = {"Page1_1", "Page1_2", "Page1_3", "Page1_4", "Page1_5"};

std::string PageName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect BoxOf(const SketchMark& mark) {
    std::array<Vector2, 4> c;
    EXPECT_TRUE(SketchMarks::Corners(mark, c)) << mark.sprite;
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vector2 p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The world box of an object's BoxCollider2D (pages place them unturned).
Rect AreaOf(const GameObject& go) {
    const auto* box = go.GetComponent<BoxCollider2D>();
    const Vector3 c = go.transform()->TransformPoint({box->offset().x, box->offset().y, 0});
    const Vector3 s = go.transform()->lossyScale();
    const float w = std::abs(box->size().x * s.x), h = std::abs(box->size().y * s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// Solid ground: a solid tile of the page, or a solid box (a wall placed over the tiles).
bool SolidAt(Vector2 p) {
    bool solid = false;
    Tilemap::ForEachActive([&](const Tilemap& map) {
        const TileCell cell = map.WorldToCell(p);
        solid = solid || map.IsSolid(cell.x, cell.y);
    });
    const Collider2D* box = Physics2D::OverlapPoint(p, LayerMask::GetMask({"Platform"}));
    return solid || (box && !box->isTrigger() && box->GetComponent<BoxCollider2D>());
}

class LoadedPage {
public:
    explicit LoadedPage(const std::string& name) {
        Log::SetConsoleEnabled(false);
        InstallLevelTemplate(engine_);
        engine_.scenes().LoadScene(name);
    }
    ~LoadedPage() { Log::SetConsoleEnabled(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }

    template <class F>
    void ForEach(F&& f) const {
        engine_.scenes().activeScene().ForEachObject([&](GameObject& go) {
            if (go.activeInHierarchy()) f(go);
        });
    }
    GameObject* Exit() const {
        GameObject* exit = nullptr;
        ForEach([&](GameObject& go) {
            if (go.GetComponent<TransitionPoint>()) exit = &go;
        });
        return exit;
    }
    // What the exit draws: the box around all its renderers.
    std::optional<Rect> ExitDrawing() const {
        std::optional<Rect> box;
        std::vector<Renderer*> renderers;
        Exit()->GetComponentsInChildren(renderers);
        for (Renderer* r : renderers) {
            Rect b;
            if (!r->GetWorldBounds(b)) continue;
            box = box ? Union(*box, b) : b;
        }
        return box;
    }
    const PageSketchbook* Dressing() const {
        const PageSketchbook* found = nullptr;
        ForEach([&](GameObject& go) {
            if (auto* p = go.GetComponent<PageSketchbook>()) found = p;
        });
        return found;
    }

private:
    mutable Engine engine_;
};

class PageDressing : public ::testing::TestWithParam<const char*> {};

// The exit stands on the floor under its area, about Juno's height and some, whether the area is
// drawn tall over the floor or shrunk to a thin strip where her feet must stand.
TEST_P(PageDressing, TheExitIsADoorwayStandingOnItsFloor) {
    for (bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "a thin strip at floor level" : "the area as drawn");
        LoadedPage page(GetParam());
        GameObject* exit = page.Exit();
        ASSERT_NE(exit, nullptr);
        if (strip) {
            const Rect area = AreaOf(*exit);
            const RaycastHit2D floor =
                Physics2D::Raycast(area.center(), Vector2::down(), 10, LayerMask::GetMask({"Platform"}));
            ASSERT_TRUE(floor);
            exit->transform()->SetPosition({area.center().x, floor.point.y + 0.15f, 0});
            exit->GetComponent<BoxCollider2D>()->SetSize({area.width, 0.3f});
        }
        page.Frames(3);
        const Rect area = AreaOf(*exit);
        const std::optional<Rect> drawn = page.ExitDrawing();
        ASSERT_TRUE(drawn) << "the exit draws nothing";
        // Its foot: solid just under it, paper just over it.
        const float foot = drawn->y;
        EXPECT_TRUE(SolidAt({area.center().x, foot - 0.1f})) << "foot at " << foot;
        EXPECT_FALSE(SolidAt({area.center().x, foot + 0.3f})) << "foot at " << foot;
        EXPECT_GE(drawn->height, 1.9f + 0.4f);
        EXPECT_LE(drawn->height, 4.0f);
        // It marks the whole area, however wide.
        EXPECT_LE(drawn->x, area.x + 0.01f);
        EXPECT_GE(drawn->x + drawn->width, area.x + area.width - 0.01f);
    }
}

// The door stirs while the page waits, so the goal catches the eye, and it never leaves its frame.
TEST(ExitDoorway, TheDoorSwingsInsideItsFrame) {
    LoadedPage page("Page1_1");
    page.Frames(3);
    const auto* marks = page.Exit()->GetComponent<SketchMarks>();
    ASSERT_NE(marks, nullptr);
    const std::vector<SketchMark> before = marks->marks();
    const std::optional<Rect> frameBefore = page.ExitDrawing();
    page.Frames(78);  // half a swing
    const std::vector<SketchMark> after = marks->marks();
    ASSERT_EQ(after.size(), before.size());
    int moved = 0;
    for (size_t i = 0; i < after.size(); ++i) moved += !(BoxOf(after[i]) == BoxOf(before[i]));
    EXPECT_EQ(moved, 1);
    ASSERT_TRUE(frameBefore);
    EXPECT_EQ(page.ExitDrawing(), frameBefore);
}

// One hatch, everywhere: whatever a no-portal zone or wall draws is the same band of hatching,
// thinner than a tile, lying just inside a surface that the zone or wall refuses, its top edge on
// that surface.
TEST_P(PageDressing, RefusedSurfacesCarryOneThinHatchAlongThem) {
    LoadedPage page(GetParam());
    page.Frames(3);
    const int noPortal = Layers::NameToLayer("NoPortal");
    int hatched = 0;
    page.ForEach([&](GameObject& go) {
        const bool refuses = go.layer() == noPortal || MultiTagsHelperMethods::HasTag(&go, "NoPortals");
        if (!refuses) return;
        EXPECT_EQ(go.GetComponent<LineRenderer>(), nullptr) << go.name() << " draws a second style";
        const auto* marks = go.GetComponent<SketchMarks>();
        ASSERT_NE(marks, nullptr) << go.name();
        for (const SketchMark& mark : marks->marks()) {
            EXPECT_EQ(mark.sprite, "no_portals_hatch") << go.name();
            std::array<Vector2, 4> c;
            ASSERT_TRUE(SketchMarks::Corners(mark, c));
            const Vector2 inward = (c[0] - c[3]).normalized();
            EXPECT_LE(Vector2::Distance(c[0], c[3]), 0.5f) << go.name();
            // The middle of the top edge lies on the surface: paper outside, wall inside, and the
            // point a portal checks behind it is refused.
            const Vector2 top = (c[2] + c[3]) * 0.5f;
            EXPECT_FALSE(SolidAt(top - inward * 0.1f)) << go.name() << " at " << top.x << ", " << top.y;
            EXPECT_TRUE(SolidAt(top + inward * 0.1f)) << go.name() << " at " << top.x << ", " << top.y;
            const Collider2D* zone = Physics2D::OverlapPoint(top + inward * 0.2f, LayerMask::GetMask({"NoPortal"}));
            const Collider2D* wall = Physics2D::OverlapPoint(top + inward * 0.2f, LayerMask::GetMask({"Platform"}));
            const bool refused = zone || (wall && MultiTagsHelperMethods::HasTag(wall->gameObject(), "NoPortals"));
            EXPECT_TRUE(refused) << go.name() << " at " << top.x << ", " << top.y;
            ++hatched;
        }
    });
    const bool pageRefuses = std::string(GetParam()) != "Page1_1";
    EXPECT_EQ(hatched > 0, pageRefuses);
}

// The dressing keeps to the paper: no mark of it meets a drawn outline (the sketch's strokes,
// ledges, water) or the exit's drawing or area, or lies in solid ground. And there is something
// to see: the margin, the title and doodles.
TEST_P(PageDressing, DecorationsStayOffTheOutlinesAndTheGoal) {
    LoadedPage page(GetParam());
    page.Frames(3);
    std::vector<Rect> outlines;
    page.ForEach([&](GameObject& go) {
        std::vector<LineRenderer*> lines;
        go.GetComponents(lines);
        for (LineRenderer* line : lines) {
            Rect b;
            if (line->GetWorldBounds(b)) outlines.push_back(b);
        }
    });
    ASSERT_GT(outlines.size(), 4u);
    const Rect exitArea = AreaOf(*page.Exit());
    const Rect exitDrawing = page.ExitDrawing().value_or(exitArea);
    const PageSketchbook* dressing = page.Dressing();
    ASSERT_NE(dressing, nullptr);
    const auto* marks = dressing->gameObject()->GetComponent<SketchMarks>();
    ASSERT_NE(marks, nullptr);
    for (const SketchMark& mark : marks->marks()) {
        const Rect box = BoxOf(mark);
        for (const Rect& line : outlines)
            ASSERT_FALSE(Overlap(box, line))
                << mark.sprite << " at " << box.x << ", " << box.y << " meets an outline at " << line.x << ", "
                << line.y << " (" << line.width << " x " << line.height << ")";
        EXPECT_FALSE(Overlap(box, exitArea)) << mark.sprite << " at " << box.x << ", " << box.y;
        EXPECT_FALSE(Overlap(box, exitDrawing)) << mark.sprite << " at " << box.x << ", " << box.y;
        EXPECT_FALSE(SolidAt(box.center())) << mark.sprite << " at " << box.x << ", " << box.y;
    }
    int margins = 0, titles = 0, doodles = 0;
    for (const auto& p : dressing->placements()) {
        margins += p.kind == PageSketchbook::Kind::Margin;
        titles += p.kind == PageSketchbook::Kind::Title;
        doodles += p.kind == PageSketchbook::Kind::Doodle;
    }
    EXPECT_GE(margins, 1);
    EXPECT_EQ(titles, 1);
    EXPECT_GE(doodles, 6);
}

// The title letters the page as the level select names it: its number in the plan, then its
// display name, or the display name alone where the plan calls it by its number.
TEST_P(PageDressing, TheTitleNamesThePageAsThePlanDoes) {
    LoadedPage page(GetParam());
    page.Frames(1);
    const GameConfigs* plan = GameConfigs::Instance();
    ASSERT_NE(plan, nullptr);
    int number = 0;
    const Page* entry = nullptr;
    for (const Chapter& chapter : plan->chapters)
        for (const Page& p : chapter.pages)
            if (!entry) {
                ++number;
                if (p.name == GetParam()) entry = &p;
            }
    ASSERT_NE(entry, nullptr);
    const std::string named = std::to_string(number) + "  " + entry->displayName;
    ASSERT_NE(page.Dressing(), nullptr);
    const std::string& title = page.Dressing()->title();
    EXPECT_TRUE(title == named || title == entry->displayName) << title;
    EXPECT_NE(title.find(std::to_string(number)), std::string::npos) << title;
}

INSTANTIATE_TEST_SUITE_P(ChapterOne, PageDressing, ::testing::ValuesIn(k_Pages), PageName);

// The hatching is explained once: the first page of the plan that hatches a surface letters the
// key, and no other page does. A page keeps its doodles from one visit to the next, and no two
// pages share them.
TEST(PageDressingAcrossTheChapter, TheKeyComesOnceAndDoodlesAreThePagesOwn) {
    std::vector<std::string> keyed;
    std::vector<std::vector<Rect>> doodles;
    std::vector<const char*> pages = {"Tutorial1", "Tutorial2", "Tutorial3"};
    pages.insert(pages.end(), std::begin(k_Pages), std::end(k_Pages));
    for (const char* name : pages) {
        std::vector<Rect> firstVisit;
        for (int visit = 0; visit < 2; ++visit) {
            LoadedPage page(name);
            page.Frames(1);
            std::vector<Rect> mine;
            bool key = false;
            ASSERT_NE(page.Dressing(), nullptr) << name;
            for (const auto& p : page.Dressing()->placements()) {
                if (p.kind == PageSketchbook::Kind::Doodle) mine.push_back(p.bounds);
                key = key || p.kind == PageSketchbook::Kind::Key;
            }
            if (visit == 0) {
                firstVisit = mine;
                if (key) keyed.push_back(name);
            } else {
                ASSERT_EQ(mine.size(), firstVisit.size()) << name;
                for (size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i], firstVisit[i]) << name;
            }
        }
        for (const auto& other : doodles) EXPECT_NE(other, firstVisit) << name;
        doodles.push_back(firstVisit);
    }
    // The first hatched page of the plan: the teaching page of the main portal.
    EXPECT_EQ(keyed, std::vector<std::string>{"Tutorial2"});
}

}  // namespace
}  // namespace folio
