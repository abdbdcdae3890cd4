// A page's designer marks what the camera must show with a CameraView rectangle in Tiled: the
// camera then frames that rectangle, not the whole page, at every window shape. Page1_2 with a
// view drawn over its left part, read through the map loader as the game reads it.

#include "support/HeadlessWindow.h"
#include "support/RunFolio.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/tiled/TiledMapConverter.h"
#include "world/PageBounds.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace folio {
namespace {

using nlohmann::json;

// Page1_2 (40 x 18) with a CameraView over x 0..24, y 0..14: Juno's start and the divider.
constexpr Rect k_Drawn{0, 0, 24, 14};

json PageWithAView() {
    std::ifstream file(testsupport::SourceDir() + "/assets/scenes/Page1_2.tmj");
    std::stringstream text;
    text << file.rdbuf();
    json map = json::parse(text.str());
    const float tile = map["tileheight"].get<float>(), mapHeight = map["height"].get<float>();
    for (json& layer : map["layers"])
        if (layer["type"] == "objectgroup") {
            layer["objects"].push_back({{"id", map["nextobjectid"]},
                                        {"name", "View"},
                                        {"type", "CameraView"},
                                        {"x", k_Drawn.x * tile},
                                        {"y", (mapHeight - k_Drawn.y - k_Drawn.height) * tile},
                                        {"width", k_Drawn.width * tile},
                                        {"height", k_Drawn.height * tile},
                                        {"rotation", 0},
                                        {"visible", true}});
            break;
        }
    return ConvertTiledMap(map.dump(), "scenes/Page1_2.tmj");
}

struct Shape {
    const char* name;
    int width, height;
    float size;  // the orthographic size that fits 24 x 14
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const Shape k_Shapes[] = {
    {"At4x3", 1024, 768, 9},    // the width decides: 24 / (4/3) / 2
    {"At16x9", 1920, 1080, 7},  // the height decides: 14 / 2
    {"At21x9", 2560, 1080, 7},  // the height decides
};

class DrawnCameraView : public ::testing::TestWithParam<Shape> {
protected:
    DrawnCameraView() { Log::SetConsoleEnabled(false); }
    ~DrawnCameraView() override { Log::SetConsoleEnabled(true); }
};

TEST_P(DrawnCameraView, IsFramedWholeInsteadOfThePage) {
    const Shape& shape = GetParam();
    testsupport::HeadlessWindow window(shape.width, shape.height);
    {
        Engine engine;
        engine.AddModule<PlatformModule>(window);
        std::string error;
        ASSERT_TRUE(SceneManager::BuildDocument(engine.scenes().activeScene(), PageWithAView(), "Page1_2", error))
            << error;
        // As a page load does: the shared level template with its camera.
        ASSERT_NE(Instantiate(Template::Load("Level")), nullptr);
        for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);

        const ViewTransform& view = *window.lastFrame().view;
        EXPECT_NEAR(view.orthographicSize, shape.size, 1e-3f);
        const Rect seen = view.WorldBounds();
        EXPECT_LE(seen.x, k_Drawn.x + 1e-3f);
        EXPECT_LE(seen.y, k_Drawn.y + 1e-3f);
        EXPECT_GE(seen.x + seen.width, k_Drawn.x + k_Drawn.width - 1e-3f);
        EXPECT_GE(seen.y + seen.height, k_Drawn.y + k_Drawn.height - 1e-3f);
        // Closer than the whole page, which would need 20 across at 4:3 and 11.25 at 16:9.
        EXPECT_LT(seen.width, PageWorldBounds()->width);
    }
}

INSTANTIATE_TEST_SUITE_P(World, DrawnCameraView, ::testing::ValuesIn(k_Shapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
