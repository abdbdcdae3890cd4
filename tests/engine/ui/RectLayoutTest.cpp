// Rectangles from anchors, pivots and offsets, through nested elements and canvas scaling.

#include "UiTestSupport.h"

#include <ostream>
#include <string>

namespace folio {
namespace {

using uitest::UiFixture;

// `position` and `size` go into `anchoredPosition` and `sizeDelta`, so `size` is added to the span
// between the anchors and is the real size only where the anchors coincide. `expected` is in
// screen pixels with y growing upwards from the bottom left corner.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, LaysOutInsideTheFullHdCanvas) {
    const LayoutCase& c = GetParam();
    RectTransform* rect = Element("E", MakeCanvas(), c.position, c.size);
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    EXPECT_EQ(rect->ScreenRect(), c.expected);
}

// PointOffset puts the pivot at (960 + 100, 540 - 50) = (1060, 490), and half the size back from
// there gives (960, 440). StretchedInset spans 1920 × 1080, and a size of -20 leaves 1900 × 1060,
// with 10 free on each side. TopBar has anchors that span the width but no height, so its 200
// comes from the size alone and hangs down from y = 1080 to 880.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"PointCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        LayoutCase{
            "PointOffset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {960, 440, 200, 100}},
        LayoutCase{"StretchedInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}},
        LayoutCase{"PivotBottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        LayoutCase{"PivotTopRight", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1820, 1030, 100, 50}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 880, 1920, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar covers (0, 880) to (1920, 1080), so its centre is (960, 980). "Mid" keeps the default
// centre anchors and starts 50 before that on both axes, while the icon sits on the bar's bottom
// left corner and not on the canvas's.
TEST_F(UiFixture, NestedElementsLayOutInTheirParents) {
    RectTransform* bar = Element("Bar", MakeCanvas(), {0, 0}, {0, 200});
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    RectTransform* icon = Element("Icon", bar, {0, 0}, {100, 100});
    icon->anchorMin = icon->anchorMax = icon->pivot = {0, 0};
    EXPECT_EQ(Element("Mid", bar, {0, 0}, {100, 100})->ScreenRect(), (Rect{910, 930, 100, 100}));
    EXPECT_EQ(icon->ScreenRect(), (Rect{0, 880, 100, 100}));
}

struct ScaleCase {
    int width, height;
    float match, scale;
    Rect centred;  // a 300 × 150 element at the centre
};

// "1440x1080_Match50": the screen and the width-or-height match in percent.
std::string ScaleCaseName(const ScaleCase& c) {
    // Adding 0.5 rounds the percentage, since a float product may land just under a whole number
    // and the cast truncates. The match has to be part of the name because GoogleTest needs unique
    // names and the same screen appears with several matches.
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_Match" +
           std::to_string(static_cast<int>(c.match * 100 + 0.5f));
}
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << ScaleCaseName(c); }

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesFromTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    // The screen size outlives the test's own objects; the fixture's `TearDown` puts the headless
    // size back so later tests do not inherit this one.
    Screen::SetSize(c.width, c.height);
    Canvas* canvas = MakeCanvas();
    canvas->matchWidthOrHeight = c.match;
    const Rect r = Element("E", canvas, {0, 0}, {300, 150})->ScreenRect();
    // The pixel tolerance is wider than the scale's because the expected rectangles of the last
    // case are rounded to two decimals.
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(r.x, c.centred.x, 1e-2f);
    EXPECT_NEAR(r.y, c.centred.y, 1e-2f);
    EXPECT_NEAR(r.width, c.centred.width, 1e-2f);
    EXPECT_NEAR(r.height, c.centred.height, 1e-2f);
}

// The reference is 1920 × 1080, so a 1440 × 1080 screen has the ratios 0.75 for width and 1 for
// height. Match 0 takes the first and match 1 the second; 0.5 gives their geometric mean,
// sqrt(0.75 * 1) = 0.866, not the average 0.875. At 1280 × 720 both ratios are 2/3, so the match
// makes no difference. The position follows from the scaled size: (1440 - 300 * 0.75) / 2 = 607.5.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1920, 1080, 0.5f, 1, {810, 465, 300, 150}},
                                           ScaleCase{1280, 720, 0.5f, 2.0f / 3, {540, 310, 200, 100}},
                                           ScaleCase{1280, 720, 0, 2.0f / 3, {540, 310, 200, 100}},
                                           ScaleCase{1440, 1080, 0, 0.75f, {607.5f, 483.75f, 225, 112.5f}},
                                           ScaleCase{1440, 1080, 1, 1, {570, 465, 300, 150}},
                                           ScaleCase{
                                               1440, 1080, 0.5f, 0.866025f, {590.10f, 475.05f, 259.81f, 129.90f}}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return ScaleCaseName(info.param); });

}  // namespace
}  // namespace folio
