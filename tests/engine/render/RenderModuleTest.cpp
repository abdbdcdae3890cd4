// Drawing a frame through a software renderer: draw order, batching into few draw calls, bad
// sprite names, headless runs, and visibility; what renderers keep from frame to frame (the
// sprite found by name, world bounds) follows every change of what it came from.

#include "RenderTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace folio {
namespace {

// Runs whole engine frames into a 160 x 160 pixel software target and judges them by pixel colour,
// draw calls, triangles or visibility callbacks. The fixture connects the target's renderer to the
// engine's render module and adds a main camera showing 4 x 4 units, x and y from -2 to 2. Tests
// place renderers, run a frame, and often change something and run another to see whether kept
// data follows. The table-driven suites combine this fixture with WithParamInterface, so a row
// starts with its own engine and target.
constexpr Color32 k_Red{255, 0, 0, 255};
constexpr Color32 k_Blue{0, 0, 255, 255};

class RenderModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer order is process-wide, so TearDown() resets it for the tests that follow.
        SortingLayers::SetOrder({"Background", "Default", "Characters", "Foreground"});
        target.AddSolidSprite("red", k_Red);
        target.AddSolidSprite("blue", k_Blue);
        module = &engine.RequireModule<RenderModule>();
        module->Attach(&target.renderer());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 2;  // 160 px high: 40 px per unit
    }
    void TearDown() override { SortingLayers::Reset(); }

    // The frame name also becomes the object's name, which is why the unknown-sprite test finds
    // the same name twice in its warning.
    SpriteRenderer* Sprite(const std::string& frame, Vector2 at, const std::string& layer = "Default", int order = 0) {
        auto* s = GameObject::Create(frame)->AddComponent<SpriteRenderer>();
        s->transform()->SetPosition({at.x, at.y, 0});
        s->sprite = frame;
        s->sortingLayer = layer;
        s->sortingOrder = order;
        return s;
    }
    // Not a plain getter: a call runs one frame of 1/60 s and returns that frame's count. Some
    // tests call it just to have the frame drawn.
    int DrawCalls() {
        engine.RunFrame(1.0f / 60.0f);
        return module->lastFrameStats().drawCalls;
    }

    // Declared before the engine and so destroyed after it, because the engine's render module is
    // given a pointer to this target's renderer.
    rendertest::SoftwareTarget target{160, 160};
    Engine engine;
    RenderModule* module = nullptr;
};

struct OrderCase {
    const char* name;
    const char* redLayer;
    int redOrder;
    const char* blueLayer;
    int blueOrder;
    bool redOnTop;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// The layer is compared first, and the sorting order counts only within a layer: red in Foreground
// at -5 covers blue in Default at 10.
const OrderCase k_Orders[] = {
    {"HigherOrderOnTop", "Default", 1, "Default", 0, true},
    {"LowerOrderBelow", "Default", -1, "Default", 0, false},
    {"LayerBeatsOrder", "Foreground", -5, "Default", 10, true},
    {"BackgroundUnderAll", "Background", 100, "Characters", -100, false},
};

class SortingCases : public RenderModuleTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortingCases, DrawsLaterLayersAndOrdersOverEarlierOnes) {
    const OrderCase& c = GetParam();
    Sprite("red", {0, 0}, c.redLayer, c.redOrder);
    // Shifted by 0.1 units, which is 4 px, so pixel (80, 80) lies under both sprites and shows the
    // one drawn last.
    Sprite("blue", {0.1f, 0}, c.blueLayer, c.blueOrder);
    DrawCalls();
    const Color32 middle = target.Pixel(80, 80);
    EXPECT_EQ(middle, c.redOnTop ? k_Red : k_Blue);
}

INSTANTIATE_TEST_SUITE_P(Render, SortingCases, ::testing::ValuesIn(k_Orders),
                         [](const auto& info) { return std::string(info.param.name); });

struct BatchCase {
    const char* name;
    int count;                                         // sprites, cycling through the pattern below
    std::vector<std::pair<const char*, int>> pattern;  // (texture, sorting order)
    int drawCalls;
};
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

// Sprites are sorted by order and, within one order, grouped by texture; a new draw call starts
// where the texture changes. In the last row the sequence is red, blue, red, and joining the two
// red runs would put order 2 under order 1, so three calls remain.
const BatchCase k_Batches[] = {
    {"OneTextureAnyOrders", 300, {{"red", 0}, {"red", 1}, {"red", 2}}, 1},
    {"TwoTexturesInOneOrderAreGrouped", 100, {{"red", 0}, {"blue", 0}}, 2},
    {"InterleavedOrdersKeepTheirStacking", 90, {{"red", 0}, {"blue", 1}, {"red", 2}}, 3},
};

class BatchCases : public RenderModuleTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchCases, NeighboursSharingATextureShareADrawCall) {
    const BatchCase& c = GetParam();
    for (int i = 0; i < c.count; ++i) {
        // Sprite i takes entry i % size, so with two textures they alternate in creation order and
        // the grouping has to come from the renderer.
        const auto& [texture, order] = c.pattern[static_cast<size_t>(i) % c.pattern.size()];
        // With up to 300 sprites x runs from -1.5 to 1.49 and y from -1.5 to 1.2, so the centres
        // stay inside the view and no sprite is left out of the counts.
        Sprite(texture, {-1.5f + 0.01f * i, 0.3f * (i % 10) - 1.5f}, "Default", order);
    }
    EXPECT_EQ(DrawCalls(), c.drawCalls);
    // Two triangles a sprite: a lost sprite shows up here even when the number of draw calls is
    // right.
    EXPECT_EQ(module->lastFrameStats().triangles, 2 * c.count);
}

INSTANTIATE_TEST_SUITE_P(Render, BatchCases, ::testing::ValuesIn(k_Batches),
                         [](const auto& info) { return std::string(info.param.name); });

struct RedrawCase {
    const char* name;
    const char* sprite;  // what the sprite names at first
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(SpriteRenderer& sprite, rendertest::SoftwareTarget& target);
};
void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

// Each change makes the sprite in the middle of the view show blue.
const RedrawCase k_Redraws[] = {
    {"NameChanged", "red", [](SpriteRenderer& s, rendertest::SoftwareTarget&) { s.sprite = "blue"; }},
    {"FrameRedefined", "red",
     [](SpriteRenderer&, rendertest::SoftwareTarget&) {
         // The component still names "red", but that frame now uses the blue image, so the
         // renderer has to notice a change made in the library.
         SpriteLibrary::Define("red", SpriteFrame{"blue", Rect{0, 0, 16, 16}, {0.5f, 0.5f}, 16});
     }},
    {"ImageReplaced", "red", [](SpriteRenderer&, rendertest::SoftwareTarget& t) { t.AddSolidImage("red", k_Blue); }},
    {"MissingFrameDefined", "late",
     [](SpriteRenderer&, rendertest::SoftwareTarget& t) { t.AddSolidSprite("late", k_Blue); }},
};

class RedrawCases : public RenderModuleTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawCases, ASpriteShowsWhatItNamesNow) {
    const RedrawCase& c = GetParam();
    Log::SetConsoleEnabled(false);  // "late" is missing at first, and says so
    SpriteRenderer* sprite = Sprite(c.sprite, {0, 0});
    // This frame lets the renderer look up the sprite and keep the result; without it, a stale
    // result could not show after the change.
    DrawCalls();
    EXPECT_NE(target.Pixel(80, 80), k_Blue);
    c.change(*sprite, target);
    DrawCalls();
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(target.Pixel(80, 80), k_Blue);
}

INSTANTIATE_TEST_SUITE_P(Render, RedrawCases, ::testing::ValuesIn(k_Redraws),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderModuleTest, AThousandStrokesOfOneTextureAreOneDrawCall) {
    for (int i = 0; i < 1000; ++i) {
        auto* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
        // Two points make one segment, drawn as two triangles, hence 2000 for the thousand
        // strokes. Their y values run from -1.5 to about 1.6, inside the view.
        line->positions = {{-1.5f, -1.5f + 0.003f * i, 0}, {1.5f, -1.4f + 0.003f * i, 0}};
        line->texture = "blue";
    }
    EXPECT_EQ(DrawCalls(), 1);
    EXPECT_EQ(module->lastFrameStats().triangles, 2000);
}

TEST_F(RenderModuleTest, UnknownSpriteWarnsOnceAndDrawsNothing) {
    std::vector<std::string> warnings;
    Log::SetConsoleEnabled(false);
    const int id = Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Warning) warnings.push_back(m);
    });
    Sprite("juno_moonwalk_0", {0, 0});
    EXPECT_EQ(DrawCalls(), 0);
    // The second frame meets the same missing name again; the single warning expected below shows
    // that it is not repeated.
    EXPECT_EQ(DrawCalls(), 0);
    // The callback writes to a local vector, so it has to be removed before the test returns.
    Log::Unsubscribe(id);
    Log::SetConsoleEnabled(true);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'juno_moonwalk_0'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("SpriteRenderer on 'juno_moonwalk_0'"), std::string::npos) << warnings[0];
}

TEST_F(RenderModuleTest, HeadlessRunsDrawNothing) {
    Sprite("red", {0, 0});
    // The flag is process-wide, so it is switched back right after the frame, before the pixel is
    // checked.
    Application::SetHeadless(true);
    EXPECT_EQ(DrawCalls(), 0);
    Application::SetHeadless(false);
    EXPECT_NE(target.Pixel(80, 80), k_Red);
}

// Counts the visibility calls its object receives.
class VisibilityProbe : public Component {
    FOLIO_TYPE(VisibilityProbe)
public:
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
    // A sequence rather than counters, so that a wrong order or a repeated call also fails the
    // comparison.
    std::vector<std::string> calls;
};
FOLIO_REGISTER(VisibilityProbe) {}

TEST_F(RenderModuleTest, TellsTheObjectWhenItEntersAndLeavesTheView) {
    SpriteRenderer* sprite = Sprite("red", {0, 0});
    auto* probe = sprite->gameObject()->AddComponent<VisibilityProbe>();
    Application::SetHeadless(true);  // visibility does not need a window
    engine.RunFrame(1.0f / 60.0f);
    // The sprite spans x 1.8 to 2.8 here and the view ends at 2.
    sprite->transform()->SetPosition({2.3f, 0, 0});  // half a unit wide: still touching the edge
    engine.RunFrame(1.0f / 60.0f);
    // Now it starts at 2.5, past the edge. The second frame here checks that staying out of view
    // brings no further call.
    sprite->transform()->SetPosition({3, 0, 0});
    engine.RunFrame(1.0f / 60.0f);
    engine.RunFrame(1.0f / 60.0f);
    sprite->transform()->SetPosition({0, 1, 0});
    engine.RunFrame(1.0f / 60.0f);
    Application::SetHeadless(false);
    // Five frames give three calls, since a call comes only when visibility changes.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

// A stroke and a fill that start out of view (x 5 to 6; the view is -2 to 2), each on a child of
// a parent at the origin; the change brings one or both into view.
struct BoundsCase {
    const char* name;
    void (*change)(GameObject& parent, LineRenderer& stroke, MeshFilter& fill);
    bool strokeComes, fillComes;
    // Has a default so that only the row that switches to local points needs to give it.
    bool strokeInWorldPoints = false;  // its points are world positions at first
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

const BoundsCase k_BoundsChanges[] = {
    {"StrokePointsReplaced",
     [](GameObject&, LineRenderer& l, MeshFilter&) {
         l.positions = {{0, 0, 0}, {1, 0, 0}};
     },
     true, false},
    {"StrokePointMoved",
     [](GameObject&, LineRenderer& l, MeshFilter&) {
         // The other point stays at 6, so the stroke now spans x 0 to 6 and reaches into the view.
         l.SetPosition(0, {0, 0, 0});
     },
     true, false},
    {"StrokeSwitchedToLocalPoints",
     [](GameObject&, LineRenderer& l, MeshFilter&) {
         // Moving the object does nothing while the points are world positions. Once the flag is
         // off they count from the object at -5.5, so 5 to 6 becomes -0.5 to 0.5.
         l.transform()->SetLocalPosition({-5.5f, 0, 0});
         l.useWorldSpace = false;
     },
     true, false, true},
    {"FillVertexEdited",
     [](GameObject&, LineRenderer&, MeshFilter& f) {
         // Edits the mesh in place: the filter still holds the same pointer, so comparing pointers
         // would not reveal the change.
         f.mesh->vertices[0] = {0, 0, 0};
     },
     false, true},
    {"FillMeshReplaced",
     [](GameObject&, LineRenderer&, MeshFilter& f) {
         f.mesh = std::make_shared<Mesh>(Mesh{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2}, {}, {}, {}});
     },
     false, true},
    {"ObjectsMoved",
     [](GameObject&, LineRenderer& l, MeshFilter& f) {
         l.transform()->SetLocalPosition({-5.5f, 0, 0});
         f.transform()->SetLocalPosition({-5.5f, 0, 0});
     },
     true, true},
    {"ParentMoved",
     [](GameObject& p, LineRenderer&, MeshFilter&) {
         // The children's own local positions stay as they were, so kept bounds must depend on the
         // world transform, not just the local one.
         p.transform()->SetPosition({-5.5f, 0, 0});
     },
     true, true},
    {"ParentScaled",
     [](GameObject& p, LineRenderer&, MeshFilter&) {
         // Scaling by 0.2 about the parent's origin takes x 5 to 6 down to 1 to 1.2.
         p.transform()->SetLocalScale({0.2f, 0.2f, 1});
     },
     true, true},
};

class BoundsCases : public RenderModuleTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsCases, KeptBoundsFollowPointsMeshesAndTransforms) {
    const BoundsCase& c = GetParam();
    GameObject* parent = GameObject::Create("Sketch");
    auto* stroke = GameObject::Create("Stroke", parent->transform())->AddComponent<LineRenderer>();
    stroke->useWorldSpace = c.strokeInWorldPoints;
    stroke->positions = {{5, 0, 0}, {6, 0, 0}};
    GameObject* fillObject = GameObject::Create("Fill", parent->transform());
    auto* fill = fillObject->AddComponent<MeshFilter>();
    fill->mesh = std::make_shared<Mesh>(Mesh{{{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}, {0, 1, 2}, {}, {}, {}});
    fillObject->AddComponent<MeshRenderer>();
    auto* strokeSeen = stroke->gameObject()->AddComponent<VisibilityProbe>();
    auto* fillSeen = fillObject->AddComponent<VisibilityProbe>();
    Application::SetHeadless(true);  // visibility does not need a window
    // These frames let the bounds be worked out and kept while both shapes are out of view, so the
    // change below has to displace kept values.
    engine.RunFrame(1.0f / 60.0f);
    engine.RunFrame(1.0f / 60.0f);
    c.change(*parent, *stroke, *fill);
    engine.RunFrame(1.0f / 60.0f);
    Application::SetHeadless(false);
    // An object that starts out of view gets no "invisible" call, so one that the change does not
    // bring in ends with an empty list.
    const std::vector<std::string> came{"visible"}, stayed{};
    EXPECT_EQ(strokeSeen->calls, c.strokeComes ? came : stayed);
    EXPECT_EQ(fillSeen->calls, c.fillComes ? came : stayed);
}

INSTANTIATE_TEST_SUITE_P(Render, BoundsCases, ::testing::ValuesIn(k_BoundsChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
