// The follow rig's arithmetic (dead zone, damping, the view's own frame) and the rig on a camera.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include <cmath>

namespace folio {
namespace {

struct StepCase {
    const char* name;
    Vector2 view, aim, up, deadZone, damping;
    float dt;
    Vector2 expected;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const float k_Share = 1 - std::exp(-0.5f);  // dt 0.1 against damping 0.2

const StepCase k_Steps[] = {
    {"InsideDeadZoneStays", {0, 0}, {0.7f, -0.4f}, {0, 1}, {2, 1}, {0.2f, 0.2f}, 0.1f, {0, 0}},
    {"NoDampingReachesTheZoneEdge", {0, 0}, {3, 0}, {0, 1}, {2, 1}, {0, 0}, 0.1f, {2, 0}},
    {"NoDeadZoneNoDampingJumps", {1, 1}, {4, -2}, {0, 1}, {0, 0}, {0, 0}, 0.1f, {4, -2}},
    {"DampedShareOfTheExcess", {0, 0}, {3, 2}, {0, 1}, {2, 1}, {0.2f, 0.2f}, 0.1f, {2 * k_Share, 1.5f * k_Share}},
    {"AxesDampSeparately", {0, 0}, {2, 2}, {0, 1}, {0, 0}, {0, 0.2f}, 0.1f, {2, 2 * k_Share}},
    // View upside down: its right is the world's left, and the dead zone turns with it.
    {"UpsideDownFrame", {0, 0}, {-3, 0.2f}, {0, -1}, {2, 1}, {0, 0}, 0.1f, {-2, 0}},
    {"ZeroTimeHolds", {0, 0}, {5, 5}, {0, 1}, {0, 0}, {0.3f, 0.3f}, 0, {0, 0}},
};

class FollowStepCases : public ::testing::TestWithParam<StepCase> {};

TEST_P(FollowStepCases, MovesByTheDampedPartOutsideTheDeadZone) {
    const StepCase& c = GetParam();
    const Vector2 v = FollowStep(c.view, c.aim, c.up, c.deadZone, c.damping, c.dt);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rig, FollowStepCases, ::testing::ValuesIn(k_Steps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FollowCameraTest, ConfiningKeepsTheViewOverTheBounds) {
    // A page 40 wide and 18 high; a view 20 x 12 (half 10 x 6).
    const Rect page{0, 0, 40, 18};
    const Vector2 half{10, 6};
    struct Case {
        const char* name;
        Vector2 centre, up;
        bool openAbove;
        Rect bounds;
        Vector2 expected;
    };
    const Case cases[] = {
        {"InsideStays", {15, 8}, {0, 1}, true, page, {15, 8}},
        {"HeldAtTheLeftWallAndFloor", {3, 2}, {0, 1}, true, page, {10, 6}},
        {"HeldAtTheRightWall", {39, 8}, {0, 1}, true, page, {30, 8}},
        {"OpenAboveLetsItRise", {20, 30}, {0, 1}, true, page, {20, 30}},
        {"ClosedAboveHoldsTheTop", {20, 30}, {0, 1}, false, page, {20, 12}},
        // Upside down the feet are at the top: that edge holds, the bottom is open.
        {"UpsideDownHoldsTheTop", {20, 30}, {0, -1}, true, page, {20, 12}},
        {"UpsideDownLetsItSink", {20, -20}, {0, -1}, true, page, {20, -20}},
        {"NarrowerThanTheViewCentres", {2, 2}, {0, 1}, false, Rect{0, 0, 12, 8}, {6, 4}},
    };
    for (const Case& c : cases) {
        const Vector2 v = ConfineView(c.centre, half, c.bounds, c.up, c.openAbove);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.name;
    }
}

TEST(FollowCameraTest, DampingDoesNotDependOnTheFrameRate) {
    // Ten frames of 1/60 s and one of 1/6 s leave the same error.
    Vector2 fine{0, 0};
    for (int i = 0; i < 10; ++i) fine = FollowStep(fine, {4, 0}, {0, 1}, {0, 0}, {0.5f, 0.5f}, 1.0f / 60.0f);
    const Vector2 coarse = FollowStep({0, 0}, {4, 0}, {0, 1}, {0, 0}, {0.5f, 0.5f}, 1.0f / 6.0f);
    EXPECT_NEAR(fine.x, coarse.x, 1e-4f);
    EXPECT_NEAR(4 - coarse.x, 4 * std::exp(-1.0f / 3.0f), 1e-4f);
}

class FollowRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = GameObject::Create("Juno");
        target->transform()->SetPosition({10, 2, 0});
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        rig = cameraObject->AddComponent<FollowCamera>();
        rig->follow = target->transform();
        rig->damping = {0.5f, 0.5f};
        rig->deadZone = {0, 0};
    }
    Vector3 At() const { return cameraObject->transform()->position(); }

    Engine engine;
    GameObject* target = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    FollowCamera* rig = nullptr;
};

TEST_F(FollowRigTest, FirstFrameJumpsThenFollowsDamped) {
    cameraObject->transform()->SetPosition({0, 0, -10});
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(At().x, 10, 1e-4f);
    EXPECT_NEAR(At().y, 2, 1e-4f);
    EXPECT_FLOAT_EQ(At().z, -10) << "the rig leaves the camera's depth alone";

    target->transform()->SetPosition({12, 2, 0});
    engine.RunFrame(0.1f);
    EXPECT_NEAR(At().x, 10 + 2 * (1 - std::exp(-0.2f)), 1e-4f);
}

TEST_F(FollowRigTest, TurnsWithTheWorldUpAndSetsTheLens) {
    GameObject* inverter = GameObject::Create("Inverter");
    rig->worldUpOverride = inverter->transform();
    rig->lensOrthographicSize = 7.5f;
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(camera->view().rollDegrees, 0, 1e-3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.5f);

    inverter->transform()->SetRotation(Quaternion::Euler(0, 0, 180));
    rig->SnapToTarget();
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(std::fabs(camera->view().rollDegrees), 180, 1e-3f);
    // Seen upside down, a point above Juno is below the middle of the screen.
    const Vector3 above = camera->WorldToScreenPoint({10, 3, 0});
    EXPECT_LT(above.y, camera->view().pixelHeight * 0.5f);
}

TEST_F(FollowRigTest, HoldsStillWhilePaused) {
    engine.RunFrame(1.0f / 60.0f);
    engine.clock().timeScale = 0;
    target->transform()->SetPosition({20, 2, 0});
    engine.RunFrame(0.1f);
    EXPECT_NEAR(At().x, 10, 1e-4f);
}

// The window changes shape while the game is paused: the view is taken anew from the rig's own
// follow point at each size, so a wide window that met the page's walls leaves no trace once the
// window is back, and the framed area shows whole at every size.
TEST(FollowRigInAWindow, APausedViewAnswersEverySizeAndComesBackWithIt) {
    struct Case {
        const char* name;
        bool framing;
    };
    for (const Case c : {Case{"ConfinedOnly", false}, Case{"Framed", true}}) {
        testsupport::HeadlessWindow window(1280, 720);
        Engine engine;
        engine.AddModule<PlatformModule>(window);
        GameObject* juno = GameObject::Create("Juno");
        juno->transform()->SetPosition({3, 2, 0});
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        auto* rig = cameraObject->AddComponent<FollowCamera>();
        rig->follow = juno->transform();
        rig->lensOrthographicSize = 6;
        rig->confine = true;
        rig->bounds = {0, 0, 40, 18};
        // A small area around her start that must always show.
        rig->framing = c.framing;
        rig->frame = {1, 0, 8, 6};
        engine.RunFrame(1.0f / 60.0f);
        const ViewTransform before = *window.lastFrame().view;

        engine.clock().timeScale = 0;
        for (const auto& [w, h] : {std::pair{1280, 300}, std::pair{300, 1280}, std::pair{1280, 720}}) {
            window.Resize(w, h);
            engine.RunFrame(1.0f / 60.0f);
            const ViewTransform& view = *window.lastFrame().view;
            EXPECT_EQ(view.pixelWidth, w) << c.name;
            const Rect seen = view.WorldBounds();
            EXPECT_TRUE(seen.Contains({3, 2})) << c.name << " at " << w << "x" << h;
            if (c.framing) {
                EXPECT_LE(seen.x, 1 + 1e-3f) << c.name << " at " << w << "x" << h;
                EXPECT_GE(seen.x + seen.width, 9 - 1e-3f) << c.name << " at " << w << "x" << h;
                EXPECT_GE(seen.y + seen.height, 6 - 1e-3f) << c.name << " at " << w << "x" << h;
            }
        }
        const ViewTransform& back = *window.lastFrame().view;
        EXPECT_NEAR(back.center.x, before.center.x, 1e-4f) << c.name;
        EXPECT_NEAR(back.center.y, before.center.y, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(back.orthographicSize, before.orthographicSize) << c.name;
    }
}

}  // namespace
}  // namespace folio
