// Geometry of lines and tiles: how a stroke's texture is laid along it, its widths, and how a
// tile's flips turn its picture.

#include "engine/render/LineRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tiled/Tilemap.h"

#include <gtest/gtest.h>

#include <ostream>

#include <utility>
#include <vector>

namespace folio {
namespace {

struct RepeatCase {
    const char* name;
    std::vector<Vector2> points;
    LineTextureMode mode;
    float tileLength;
    std::vector<std::pair<float, float>> uSpans;  // (u0, u1) of each piece, in order
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

const RepeatCase k_Repeats[] = {
    {"StretchOnceOverBothSegments", {{0, 0}, {1, 0}, {1, 3}}, LineTextureMode::Stretch, 1, {{0, 0.25f}, {0.25f, 1}}},
    {"TileCutsTheLastRepeatShort", {{0, 0}, {2.5f, 0}}, LineTextureMode::Tile, 1, {{0, 1}, {0, 1}, {0, 0.5f}}},
    {"TileCarriesOverAJoint",
     {{0, 0}, {1.5f, 0}, {1.5f, 1}},
     LineTextureMode::Tile,
     1,
     {{0, 1}, {0, 0.5f}, {0.5f, 1}, {0, 0.5f}}},
    {"TileLongerThanTheLine", {{0, 0}, {0.5f, 0}}, LineTextureMode::Tile, 2, {{0, 0.25f}}},
    {"RepeatedPointsAreSkipped", {{0, 0}, {0, 0}, {2, 0}, {2, 0}}, LineTextureMode::Stretch, 1, {{0, 1}}},
    {"OnePointDrawsNothing", {{1, 1}, {1, 1}}, LineTextureMode::Stretch, 1, {}},
};

class LineRepeatCases : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(LineRepeatCases, LaysTheTextureAlongTheLength) {
    const RepeatCase& c = GetParam();
    const auto quads = BuildLineQuads(c.points, 0.2f, 0.2f, c.mode, c.tileLength);
    ASSERT_EQ(quads.size(), c.uSpans.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_NEAR(quads[i].u0, c.uSpans[i].first, 1e-5f) << "piece " << i;
        EXPECT_NEAR(quads[i].u1, c.uSpans[i].second, 1e-5f) << "piece " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineRepeatCases, ::testing::ValuesIn(k_Repeats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineGeometryTest, WidthRunsFromStartToEndAlongTheLength) {
    // Two segments of 1 and 3 units: 0.1 wide at the start, 0.5 at the end, 0.2 at the joint.
    const auto quads = BuildLineQuads({{0, 0}, {1, 0}, {4, 0}}, 0.1f, 0.5f, LineTextureMode::Stretch, 1);
    ASSERT_EQ(quads.size(), 2u);
    auto width = [](Vector2 right, Vector2 left) { return Vector2::Distance(right, left); };
    EXPECT_NEAR(width(quads[0].corners[0], quads[0].corners[3]), 0.1f, 1e-5f);
    EXPECT_NEAR(width(quads[0].corners[1], quads[0].corners[2]), 0.2f, 1e-5f);
    EXPECT_NEAR(width(quads[1].corners[1], quads[1].corners[2]), 0.5f, 1e-5f);
    // Left of travel (+x) is +y.
    EXPECT_GT(quads[0].corners[3].y, quads[0].corners[0].y);
}

TEST(LineGeometryTest, JointsAreMitredSoNeighboursMeet) {
    const auto quads = BuildLineQuads({{0, 0}, {1, 0}, {1, 1}}, 0.2f, 0.2f, LineTextureMode::Stretch, 1);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(Vector2::Distance(quads[0].corners[1], quads[1].corners[0]), 0, 1e-5f);
    EXPECT_NEAR(Vector2::Distance(quads[0].corners[2], quads[1].corners[3]), 0, 1e-5f);
    // The outer corner of a right angle sits at (1.1, -0.1).
    EXPECT_NEAR(quads[0].corners[1].x, 1.1f, 1e-5f);
    EXPECT_NEAR(quads[0].corners[1].y, -0.1f, 1e-5f);
}

struct FlipCase {
    const char* name;
    int flips;
    std::array<Vector2, 4> uvs;  // bottom left, bottom right, top right, top left of the cell
};
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

// Picture coordinates: origin top left, so the unflipped bottom left samples (0, 1).
const FlipCase k_Flips[] = {
    {"None", k_FlipNone, {Vector2{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
    {"Horizontal", k_FlipHorizontal, {Vector2{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {"Vertical", k_FlipVertical, {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    // Tiled's quarter turn clockwise is diagonal plus horizontal: the picture's top left shows
    // at the cell's top right.
    {"QuarterTurnClockwise", k_FlipDiagonal | k_FlipHorizontal, {Vector2{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
};

class TileFlipCases : public ::testing::TestWithParam<FlipCase> {};

TEST_P(TileFlipCases, SamplesThePictureAsTiledShowsIt) {
    const auto uv = TileCornerUvs(GetParam().flips);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(uv[i].x, GetParam().uvs[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(uv[i].y, GetParam().uvs[i].y) << "corner " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileFlipCases, ::testing::ValuesIn(k_Flips),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
