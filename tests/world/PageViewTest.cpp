// What a player sees of a page does not depend on the window's shape: from the first frame to
// the last, at 4:3, 16:9 and 21:9, the page's exit and the places its recorded solution needs
// (where its portals open, the ledges it climbs) are inside the main camera's view. The
// solutions are played in-process through the scenario runner, frame by frame, in a headless
// window of that size.

#include "support/HeadlessWindow.h"
#include "support/RunFolio.h"

#include "app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "levels/GameConfigs.h"
#include "levels/LevelTemplate.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace folio {
namespace {

using testsupport::HeadlessWindow;

struct PageCase {
    const char* page;
    const char* solution;  // under tests/scenarios/
    // Objects the solution needs in sight besides the exit and the portals it opens.
    std::vector<const char*> needed;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.page; }

const PageCase k_Pages[] = {
    {"Page1_1", "page1_1_walkthrough.scn", {"Ledge"}},
    {"Page1_2", "page1_2_solution.scn", {}},
    {"Page1_3", "page1_3_solution.scn", {}},
    {"Page1_4", "page1_4_solution.scn", {}},
    {"Page1_5", "page1_5_solution.scn", {"Ledge1", "Ledge2", "Ledge3", "Ledge4"}},
};

struct WindowShape {
    const char* name;
    int width, height;
};

void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

const WindowShape k_Shapes[] = {
    {"At4x3", 1024, 768},
    {"At16x9", 1920, 1080},
    {"At21x9", 2560, 1080},
};

// How far round the place where a portal opens must show, each way (units): less than half its
// mouth, so the box stays on the surface it was shot at.
constexpr float k_PortalSpot = 0.5f;

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float k_Slack = 1e-3f;
    return inner.x >= outer.x - k_Slack && inner.y >= outer.y - k_Slack &&
           inner.x + inner.width <= outer.x + outer.width + k_Slack &&
           inner.y + inner.height <= outer.y + outer.height + k_Slack;
}

std::string Describe(const Rect& r) {
    std::ostringstream os;
    os << "[" << r.x << ", " << r.y << " .. " << r.x + r.width << ", " << r.y + r.height << "]";
    return os.str();
}

Rect BoundsOf(const GameObject& go) {
    if (const auto* collider = go.GetComponent<Collider2D>()) {
        const Bounds b = collider->bounds();
        return {b.min().x, b.min().y, b.size().x, b.size().y};
    }
    const Vector3 p = go.transform()->position();
    return {p.x, p.y, 0, 0};
}

// Records, while the page is the active scene, each frame's view and what must be in it.
class PageWatch final : public EngineModule {
public:
    PageWatch(std::string page, std::vector<std::string> needed)
        : m_page(std::move(page)), m_needed(std::move(needed)) {}

    void OnFrameEnd() override {
        if (Engine::Instance().scenes().activeScene().name() != m_page) return;
        for (const std::string& name : m_needed)
            if (const GameObject* go = GameObject::Find(name); go && !m_sights.count(name))
                m_sights[name] = BoundsOf(*go);
        // A portal is needed where it ends up: the player has to see that surface before shooting.
        for (const char* portal : {"PortalHolder/MainPortal", "PortalHolder/SecondaryPortal"})
            if (const GameObject* go = GameObject::Find(portal); go && go->activeInHierarchy()) {
                const Vector3 p = go->transform()->position();
                m_sights[portal] = {p.x - k_PortalSpot, p.y - k_PortalSpot, 2 * k_PortalSpot, 2 * k_PortalSpot};
            }
        const Camera* camera = Camera::main();
        m_views.push_back({Engine::Instance().clock().frameCount,
                           camera ? std::optional(camera->view().WorldBounds()) : std::nullopt});
    }

    struct Seen {
        long frame;
        std::optional<Rect> view;
    };
    const std::vector<Seen>& views() const { return m_views; }
    const std::map<std::string, Rect>& sights() const { return m_sights; }

private:
    std::string m_page;
    std::vector<std::string> m_needed;
    std::map<std::string, Rect> m_sights;
    std::vector<Seen> m_views;
};

class PageView : public ::testing::TestWithParam<std::tuple<PageCase, WindowShape>> {
protected:
    PageView() { Log::SetConsoleEnabled(false); }
    ~PageView() override { Log::SetConsoleEnabled(true); }
};

TEST_P(PageView, TheExitAndWhatTheSolutionNeedsStayInView) {
    const auto& [page, shape] = GetParam();
    HeadlessWindow window(shape.width, shape.height);
    std::vector<std::string> needed{"Exit"};
    needed.insert(needed.end(), page.needed.begin(), page.needed.end());
    {
        Engine engine;
        engine.AddModule<PlatformModule>(window);
        PageWatch& watch = engine.AddModule<PageWatch>(page.page, needed);
        InstallLevelTemplate(engine);
        Random::InitState(1);
        GameConfigs::Instance();
        std::ostringstream out, err;
        ScenarioRunner runner(out, err);
        ASSERT_EQ(runner.RunFile(testsupport::SourceDir() + "/tests/scenarios/" + page.solution), 0) << err.str();

        // The solution did what it does: it reached the exit and opened the page-passed screen.
        ASSERT_NE(out.str().find("LevelPassController.starCount"), std::string::npos) << out.str();
        for (const std::string& name : needed) ASSERT_TRUE(watch.sights().count(name)) << "no " << name;
        ASSERT_FALSE(watch.views().empty());

        // One message for each thing out of sight: the first frame it is, and how many frames.
        std::map<std::string, int> missed;
        for (const auto& seen : watch.views()) {
            ASSERT_TRUE(seen.view) << "no camera at frame " << seen.frame;
            for (const auto& [what, box] : watch.sights()) {
                if (Inside(box, *seen.view)) continue;
                if (missed[what]++ == 0)
                    ADD_FAILURE() << what << " " << Describe(box) << " is out of the view " << Describe(*seen.view)
                                  << " at frame " << seen.frame;
            }
        }
        for (const auto& [what, frames] : missed)
            ADD_FAILURE() << what << " is out of view in " << frames << " of " << watch.views().size() << " frames";
    }
}

INSTANTIATE_TEST_SUITE_P(ChapterOne, PageView,
                         ::testing::Combine(::testing::ValuesIn(k_Pages), ::testing::ValuesIn(k_Shapes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).page) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace folio
