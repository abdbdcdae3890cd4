#include "engine/tiled/GridOutline.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace folio {
namespace {

using Path = std::vector<Vector2>;

// Rows drawn top row first, as they read on screen; '#' is solid.
struct Picture {
    std::vector<std::string> rows;
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
    bool Solid(int x, int y) const {
        return rows[rows.size() - 1 - static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
    }
};

std::vector<Path> Trace(const Picture& p) {
    return TraceGridOutlines(p.width(), p.height(), [&](int x, int y) { return p.Solid(x, y); });
}

float SignedArea(const Path& path) {
    float twice = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector2 a = path[i], b = path[(i + 1) % path.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

struct OutlineCase {
    const char* name;
    Picture picture;
    std::vector<Path> expected;
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class GridOutlineCases : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(GridOutlineCases, TracesEachBoundaryAsACornerLoop) { EXPECT_EQ(Trace(GetParam().picture), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Shapes, GridOutlineCases,
    ::testing::Values(OutlineCase{"Empty", {{"..", ".."}}, {}},
                      OutlineCase{"Square", {{"#"}}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
                      OutlineCase{"LShape", {{"#.", "##"}}, {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}},
                      // The hole runs clockwise, so the solid stays on the left of both paths.
                      OutlineCase{"RingWithHole",
                                  {{"###", "#.#", "###"}},
                                  {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}},
                      OutlineCase{"SquaresTouchingByCorner",
                                  {{".#", "#."}},
                                  {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
                      // Empty cells join across a corner: one hole loop through (2, 2) twice.
                      OutlineCase{"HolesTouchingByCorner",
                                  {{"####", "#.##", "##.#", "####"}},
                                  {{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                                   {{2, 1}, {2, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 2}, {3, 2}, {3, 1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random grids: outer loops count positive and holes negative, so the areas add up to the
// number of solid cells; every edge is axis-aligned and every point a real corner.
TEST(GridOutline, RandomGridsGiveClosedCornerLoopsCoveringTheSolidCells) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const int width = 9, height = 7;
        std::vector<bool> cells(width * height);
        int solidCount = 0;
        for (size_t i = 0; i < cells.size(); ++i) solidCount += (cells[i] = random() % 2 == 0);
        const auto paths = TraceGridOutlines(width, height, [&](int x, int y) { return cells[y * width + x]; });

        float area = 0;
        for (const Path& path : paths) {
            ASSERT_GE(path.size(), 4u);
            area += SignedArea(path);
            for (size_t i = 0; i < path.size(); ++i) {
                const Vector2 a = path[i], b = path[(i + 1) % path.size()], c = path[(i + 2) % path.size()];
                EXPECT_TRUE(a.x == b.x || a.y == b.y) << "round " << round;
                EXPECT_NE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0.0f) << "round " << round;
            }
        }
        EXPECT_FLOAT_EQ(area, static_cast<float>(solidCount)) << "round " << round;
    }
}

}  // namespace
}  // namespace folio
