// A room the ground layer closes in on every side is filled in with the rest of the ground when
// the page is sketched: a designer who draws one is told where it is.

#include "engine/core/Resources.h"
#include "support/AssetsCopy.h"
#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace folio {
namespace {

TEST(ClosedRoom, IsFilledAndNamedInAWarning) {
    const testsupport::AssetsCopy assets;
    const std::filesystem::path page = assets.path() / "scenes/Tutorial1.tmj";
    nlohmann::json map = nlohmann::json::parse(std::ifstream(page));
    const int width = map["width"], height = map["height"];
    for (auto& layer : map["layers"]) {
        if (layer["name"] != "Ground") continue;
        // A box of stone in the air, cells x 28..36 and y 6..12, hollow inside.
        for (int y = 6; y <= 12; ++y)
            for (int x = 28; x <= 36; ++x)
                if (y == 6 || y == 12 || x == 28 || x == 36) layer["data"][(height - 1 - y) * width + x] = 4;
    }
    std::ofstream(page) << map.dump();
    const auto run = testsupport::RunFolio("scene Tutorial1\nframes 2\n", assets.Args());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("The tilemap 'Ground' closes in 35 empty cells between cells (29, 7) and (35, 11)"),
              std::string::npos)
        << run.err;
    const auto plain = testsupport::RunFolio("scene Tutorial1\nframes 2\n");
    EXPECT_EQ(plain.err.find("closes in"), std::string::npos) << "the shipped page has no closed room";
}

}  // namespace
}  // namespace folio
