// The camera's mapping between screen pixels and the world, and which camera is the main one.

#include "RenderTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <ostream>

namespace folio {
namespace {

struct MappingCase {
    const char* name;
    int width, height;  // screen pixels
    Vector2 center;     // camera position
    float roll;         // degrees
    float size;         // orthographic size
    Vector2 screen;     // pixels, origin bottom left
    Vector2 world;      // units
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

// Size 5 shows 10 units of height: 108 px per unit on 1080 lines, 76.8 on 768.
const MappingCase k_Cases[] = {
    {"Centre16x9", 1920, 1080, {2, 3}, 0, 5, {960, 540}, {2, 3}},
    {"BottomLeft16x9", 1920, 1080, {2, 3}, 0, 5, {0, 0}, {2 - 5 * 16.0f / 9.0f, -2}},
    {"TopRight16x9", 1920, 1080, {0, 0}, 0, 5, {1920, 1080}, {5 * 16.0f / 9.0f, 5}},
    {"OffCentre16x9", 1920, 1080, {0, 0}, 0, 5, {1068, 648}, {1, 1}},
    {"BottomLeft4x3", 1024, 768, {0, 0}, 0, 5, {0, 0}, {-5 * 4.0f / 3.0f, -5}},
    {"OffCentre4x3", 1024, 768, {-1, 4}, 0, 6, {512 + 64, 384 + 128}, {-1 + 1, 4 + 2}},
    // Upside down (a level turned over): screen right is world left, screen up world down.
    {"Rolled180", 1920, 1080, {0, 0}, 180, 5, {1068, 648}, {-1, -1}},
};

class CameraMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CameraMapping, MapsScreenPointsOntoTheWorldAndBack) {
    const MappingCase& c = GetParam();
    rendertest::ScreenSize screen(c.width, c.height);
    Engine engine;
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({c.center.x, c.center.y, -10});
    go->transform()->SetRotation(Quaternion::Euler(0, 0, c.roll));
    auto* camera = go->AddComponent<Camera>();
    camera->orthographicSize = c.size;

    const Vector3 world = camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
    EXPECT_NEAR(world.x, c.world.x, 1e-3f);
    EXPECT_NEAR(world.y, c.world.y, 1e-3f);
    EXPECT_FLOAT_EQ(world.z, 0);
    const Vector3 back = camera->WorldToScreenPoint({c.world.x, c.world.y, 0});
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraMapping, ::testing::ValuesIn(k_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, ViewBoundsCoverTheRolledView) {
    ViewTransform view{{0, 0}, 90, 5, 1920, 1080};
    const Rect bounds = view.WorldBounds();
    // Turned a quarter, the wide side runs up the world.
    EXPECT_NEAR(bounds.width, 10, 1e-3f);
    EXPECT_NEAR(bounds.height, 10 * 16.0f / 9.0f, 1e-3f);
}

TEST(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Minimap")->AddComponent<Camera>();
    GameObject* mainObject = GameObject::Create("Main Camera");
    mainObject->SetTag("MainCamera");
    auto* main = mainObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera never stands in for the main one";
    main->SetEnabled(true);
    mainObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

}  // namespace
}  // namespace folio
