// The page's rectangle follows its tile layers as they come, go and turn: the camera stays over
// it and the fall guard lies under it, frame after frame.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/tiled/Tilemap.h"
#include "foundation/Damager.h"
#include "world/PageCameraBounds.h"
#include "world/PageFallGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace folio {
namespace {

struct Page {
    Engine engine;
    FollowCamera* rig = nullptr;
    GameObject* guard = nullptr;
    GameObject* wide = nullptr;  // 10 x 5 cells from the origin
    GameObject* tall = nullptr;  // 4 x 8 cells, made by a case

    Page() {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        rig = camera->AddComponent<FollowCamera>();
        camera->AddComponent<PageCameraBounds>();
        guard = GameObject::Create("FallGuard");
        guard->AddComponent<Damager>();
        guard->AddComponent<PageFallGuard>();
        wide = Layer("Wide", 10, 5, {0, 0});
    }
    static GameObject* Layer(const char* name, int w, int h, Vector2 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<Tilemap>()->Resize(w, h);
        return go;
    }
    void Frame() { engine.RunFrame(0.02f); }
};

struct BoundsCase {
    const char* name;
    std::function<void(Page&)> change;  // after a first frame with the wide layer alone
    std::optional<Rect> page;           // none: no tiles are left
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

const BoundsCase k_Cases[] = {
    {"OneLayer", [](Page&) {}, Rect{0, 0, 10, 5}},
    {"ALayerMadeLaterJoins",
     [](Page& p) {
         p.tall = Page::Layer("Tall", 4, 8, {12, 0});
     },
     Rect{0, 0, 16, 8}},
    {"ADestroyedLayerLeaves",
     [](Page& p) {
         p.tall = Page::Layer("Tall", 4, 8, {12, 0});
         p.Frame();
         Object::Destroy(p.tall);
     },
     Rect{0, 0, 10, 5}},
    {"ALayerOnAnInactiveObjectIsLeftOut",
     [](Page& p) {
         p.tall = Page::Layer("Tall", 4, 8, {12, 0});
         p.Frame();
         p.tall->SetActive(false);
     },
     Rect{0, 0, 10, 5}},
    {"ALayerTurnedWithTheLevel",
     [](Page& p) {
         p.wide->transform()->SetEulerAngles({0, 0, 180});
     },
     Rect{-10, -5, 10, 5}},
    {"NoLayerLeft", [](Page& p) { p.wide->SetActive(false); }, std::nullopt},
};

class PageBoundsCases : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(PageBoundsCases, CameraAndFallGuardFollowTheLiveLayers) {
    const BoundsCase& c = GetParam();
    Page page;
    page.Frame();
    const Vector3 guardBefore = page.guard->transform()->position();
    c.change(page);
    page.Frame();

    ASSERT_EQ(page.rig->confine, c.page.has_value());
    const Damager* strip = page.guard->GetComponent<Damager>();
    const Vector3 guardAt = page.guard->transform()->position();
    if (!c.page) {
        // Nothing to lie under: the guard stays where the last page had it.
        EXPECT_EQ(guardAt, guardBefore);
        return;
    }
    const Rect r = *c.page;
    EXPECT_NEAR(page.rig->bounds.x, r.x, 1e-4f);
    EXPECT_NEAR(page.rig->bounds.y, r.y, 1e-4f);
    EXPECT_NEAR(page.rig->bounds.width, r.width, 1e-4f);
    EXPECT_NEAR(page.rig->bounds.height, r.height, 1e-4f);
    // The default strip: 3 units under the page, 2 high, 20 + 2 x 3 wider than the page.
    EXPECT_NEAR(guardAt.x, r.x + r.width / 2, 1e-4f);
    EXPECT_NEAR(guardAt.y, r.y - 3 - 1, 1e-4f);
    EXPECT_NEAR(strip->size.x, r.width + 26, 1e-4f);
    EXPECT_NEAR(strip->size.y, 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(World, PageBoundsCases, ::testing::ValuesIn(k_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
