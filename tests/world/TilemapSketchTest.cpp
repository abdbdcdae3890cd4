/*
 * Checks geometry and camera arithmetic against small hand-worked tables, with no engine or window
 * set up. Grids drawn as text are traced into closed paths, which are then sorted into outer ones
 * and the rest, while triangulation gets its paths directly. Chance and time come in as arguments,
 * a draw callback and a time step, so the expected results are exact.
 */
#include "engine/tiled/GridOutline.h"
#include "player/PlayerCharacter.h"
#include "world/SceneUtilities.h"
#include "world/TilemapSketchGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace folio {
namespace {

const SketchPath k_SquareCcw{{0, 0}, {2, 0}, {2, 2}, {0, 2}};

// Half the cross product of two edges, for the triangle whose indices start at t[i]: negative
// means clockwise with y up. i must be a multiple of 3.
float TriangleArea(const SketchPath& p, const std::vector<int>& t, size_t i) {
    const Vector2 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

TEST(SketchTestTriangulation, BothWindingsGiveClockwiseTrianglesCoveringTheSquare) {
    SketchPath cw = k_SquareCcw;
    std::reverse(cw.begin(), cw.end());
    for (const SketchPath& square : {k_SquareCcw, cw}) {
        const std::vector<int> t = TriangulateOutline(square);
        ASSERT_EQ(t.size(), 6u);
        float area = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            EXPECT_LT(TriangleArea(square, t, i), 0);
            area += TriangleArea(square, t, i);
        }
        // Clockwise areas are negative, so the 2 by 2 square sums to -4; an overlap would take the
        // sum below that, a gap above it.
        EXPECT_FLOAT_EQ(area, -4);
    }
}

TEST(SketchTestTriangulation, ConcaveOutlineIsFullyClippedAndTooShortOnesGiveNothing) {
    const SketchPath ell{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    // An outline of n corners clips into n - 2 triangles: 6 corners give 4, so 12 indices.
    EXPECT_EQ(TriangulateOutline(ell).size(), 3u * 4);
    EXPECT_TRUE(TriangulateOutline({{0, 0}, {1, 0}}).empty());
}

std::vector<SketchPath> Outlines(int w, int h, std::vector<const char*> rows) {
    // Rows are written top first, but y = 0 is the bottom row, hence the flip.
    return TraceGridOutlines(w, h, [&](int x, int y) { return rows[static_cast<size_t>(h - 1 - y)][x] == '#'; });
}

TEST(SketchTestOuterOutlines, HolesAndIslandsInsideThemAreDroppedCornerNeighboursKept) {
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        size_t paths, outer;
    };
    // An island adds a third path to the ring's rim and hole, and is dropped too because it lies
    // inside the rim.
    const Case cases[] = {
        {"square", {"##", "##"}, 1, 1},
        {"ring", {"###", "#.#", "###"}, 2, 1},
        {"island in a hole", {"#####", "#...#", "#.#.#", "#...#", "#####"}, 3, 1},
        {"corner neighbours", {"#.", ".#"}, 2, 2},
        {"two apart", {"#.#"}, 2, 2},
    };
    for (const Case& c : cases) {
        const auto paths = Outlines(static_cast<int>(std::char_traits<char>::length(c.rows[0])),
                                    static_cast<int>(c.rows.size()), c.rows);
        for (const SketchPath& p : paths) EXPECT_GE(p.size(), 4u) << c.name;
        EXPECT_EQ(paths.size(), c.paths) << c.name;
        const std::vector<int> outer = OuterOutlines(paths);
        EXPECT_EQ(outer.size(), c.outer) << c.name;
        if (c.outer == 1) {
            EXPECT_EQ(outer.front(), 0) << c.name;
        }
    }
}

TEST(SketchTestStrokes, AnEdgeGetsStrokesUntilADrawnLimitIsReached) {
    const std::vector<int> bag{1, 1, 2, 2, 2};
    struct Case {
        std::vector<int> draws;
        int strokes;
    };
    // Draws are indices into the bag, and a new limit is drawn before each stroke: {4, 0} draws 2,
    // makes a stroke, then draws 1, which is already reached. That last draw makes one more draw
    // than strokes.
    const Case cases[] = {{{0, 0}, 1}, {{4, 0}, 1}, {{2, 3, 1}, 2}, {{2, 3, 4}, 2}, {{3, 0}, 1}};
    for (const Case& c : cases) {
        size_t next = 0;
        const int strokes = TilemapSketchGenerator::StrokeCount(bag, [&](int size) {
            EXPECT_EQ(size, 5);
            return c.draws.at(next++);
        });
        EXPECT_EQ(strokes, c.strokes);
        EXPECT_EQ(next, static_cast<size_t>(c.strokes + 1));
    }
    EXPECT_EQ(TilemapSketchGenerator::StrokeCount({}, [](int) { return 0; }), 0);
}

TEST(SketchTestCameraFollow, TargetLeadsLooksAndWaitsAsTuned) {
    using Tuning = PlayerCharacter::CameraFollowTuning;
    const Tuning jumpy{2, 0.1f, 3, 0.5f, 0, 0};
    const Tuning smooth{2, 0.1f, 3, 0.5f, 5, 6};
    struct Case {
        const char* name;
        Tuning tuning;
        Vector2 current;
        float facing, moveX, vertical, held;
        Vector2 expected;
        float heldAfter;
    };
    const float dt = 0.1f;
    // The x target is facing * 2 + moveX * 0.1, so 3 at speed 10, and smoothing 5 over 0.1 s
    // covers half the way, 1.5. Smoothed y moves by a fixed 6 * 0.1 = 0.6 instead, from -3 to
    // -2.4. Until the hold passes 0.5 s, y goes straight to 0 even with smoothing; letting go
    // resets the hold time.
    const Case cases[] = {
        {"still, facing left", jumpy, {0, 0}, -1, 0, 0, 0, {-2, 0}, 0},
        {"no smoothing jumps to the lead", jumpy, {-5, 0}, 1, 10, 0, 0, {3, 0}, 0},
        {"smoothing moves half way", smooth, {0, 0}, 1, 10, 0, 0, {1.5f, 0}, 0},
        {"smoothing share clamps at 1", Tuning{2, 0, 3, 0.5f, 50, 0}, {0, 0}, 1, 0, 0, 0, {2, 0}, 0},
        {"short hold keeps y at 0", smooth, {2, 1.5f}, 1, 0, -1, 0.2f, {2, 0}, 0.3f},
        {"long hold eases down", smooth, {2, 0}, 1, 0, -1, 0.45f, {2, -0.6f}, 0.55f},
        {"long hold without smoothing", jumpy, {2, 0}, 1, 0, 1, 0.45f, {2, 3}, 0.55f},
        {"release eases back", smooth, {2, -3}, 1, 0, 0, 1, {2, -2.4f}, 0},
    };
    for (const Case& c : cases) {
        float held = c.held;
        const Vector2 next =
            PlayerCharacter::CameraFollowStep(c.tuning, c.current, c.facing, c.moveX, c.vertical, dt, held);
        EXPECT_NEAR(next.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(next.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(held, c.heldAfter, 1e-5f) << c.name;
    }
}

TEST(SketchTestAutoCamera, NarrowScreensSeeTheWidthOfTheFramedAspect) {
    struct Case {
        Vector2 screen;
        float size;
    };
    // Narrower screens scale the size by framed aspect over screen aspect, so 4:3 gives about
    // 6.67; wider ones keep 5.
    const Case cases[] = {{{1024, 768}, 5 * (16.0f / 9) * 0.75f},
                          {{1920, 1080}, 5},
                          {{2560, 1080}, 5},
                          {{1080, 1920}, 5 * (16.0f / 9) * (1920.0f / 1080)}};
    for (const Case& c : cases)
        EXPECT_NEAR(AutoCameraSetup::CorrectedOrthographicSize(5, c.screen, {16, 9}), c.size, 1e-4f) << c.screen.x;
}

}  // namespace
}  // namespace folio
