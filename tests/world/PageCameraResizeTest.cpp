// The page's camera answers a change of the window's size in the frame it arrives, paused or
// not: Juno and the whole page stay in view, a size that comes back brings back the same view,
// and no shape of window (very wide, very tall, tiny, none at all) shows the page lopsided or
// breaks the view. Real frames of Page1_2, in a headless window that changes size.

#include "support/HeadlessWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "levels/LevelTemplate.h"
#include "player/PlayerCharacter.h"
#include "world/PageBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace folio {
namespace {

using testsupport::HeadlessWindow;

constexpr float k_Frame = 1.0f / 60.0f;
constexpr float k_Slack = 1e-3f;

bool Inside(Vector2 p, const Rect& r) {
    return p.x >= r.x - k_Slack && p.y >= r.y - k_Slack && p.x <= r.x + r.width + k_Slack &&
           p.y <= r.y + r.height + k_Slack;
}
bool Inside(const Rect& inner, const Rect& outer) { return Inside(inner.min(), outer) && Inside(inner.max(), outer); }

// Page1_2 with its camera, in a window of 1280 x 720, Juno standing at her start.
class PageInAWindow : public ::testing::Test {
protected:
    PageInAWindow() {
        Log::SetConsoleEnabled(false);
        engine.AddModule<PlatformModule>(window);
        InstallLevelTemplate(engine);
        engine.scenes().LoadScene("Page1_2");
        Frames(60);
    }
    ~PageInAWindow() override { Log::SetConsoleEnabled(true); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Frame);
    }
    void Press(KeyCode key) {
        engine.input().QueueKey(key, true);
        Frames(1);
        engine.input().QueueKey(key, false);
        Frames(1);
    }
    // What the last frame showed.
    const ViewTransform& Shown() const {
        const auto& view = window.lastFrame().view;
        EXPECT_TRUE(view.has_value()) << "no camera";
        return *view;
    }
    static Vector2 JunoAt() { return Vector2(PlayerCharacter::PlayerInstance()->transform()->position()); }
    // Juno and the whole page are in the last frame's view, drawn at the window's size.
    void ExpectJunoAndThePageShown(int width, int height, const std::string& when) {
        const ViewTransform& view = Shown();
        EXPECT_EQ(view.pixelWidth, std::max(width, 1)) << when;
        EXPECT_EQ(view.pixelHeight, std::max(height, 1)) << when;
        const Rect seen = view.WorldBounds();
        EXPECT_TRUE(Inside(JunoAt(), seen)) << when << ": Juno at " << JunoAt().x << ", " << JunoAt().y;
        const std::optional<Rect> page = PageWorldBounds();
        ASSERT_TRUE(page.has_value());
        EXPECT_TRUE(Inside(*page, seen)) << when << ": the view spans x " << seen.x << " .. " << seen.x + seen.width
                                         << ", y " << seen.y << " .. " << seen.y + seen.height;
    }

    HeadlessWindow window{1280, 720};
    Engine engine;
};

TEST_F(PageInAWindow, WhilePausedTheViewFollowsEverySizeChangeAtOnce) {
    const ViewTransform before = Shown();
    Press(KeyCode::Escape);
    ASSERT_TRUE(PlayerCharacter::PlayerInstance()->InPause());
    ASSERT_EQ(Time::timeScale(), 0);

    struct Step {
        const char* what;
        int width, height;
    };
    // Dragged very wide and flat, dragged back, then full screen (F11 on a 1920 x 1080 display).
    for (const Step step : {Step{"flattened", 1280, 300}, Step{"back", 1280, 720}, Step{"full screen", 1920, 1080}}) {
        window.Resize(step.width, step.height);
        Frames(1);
        ExpectJunoAndThePageShown(step.width, step.height, step.what);
        Frames(5);
        ExpectJunoAndThePageShown(step.width, step.height, std::string(step.what) + ", five frames on");
        if (step.width * 9 == step.height * 16) {
            // The same shape as before the drag: the same view, at once.
            const ViewTransform now = Shown();
            EXPECT_NEAR(now.center.x, before.center.x, 1e-3f) << step.what;
            EXPECT_NEAR(now.center.y, before.center.y, 1e-3f) << step.what;
            EXPECT_NEAR(now.orthographicSize, before.orthographicSize, 1e-4f) << step.what;
        }
    }
    EXPECT_TRUE(PlayerCharacter::PlayerInstance()->InPause()) << "still paused throughout";
}

struct Shape {
    const char* name;
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const Shape k_Shapes[] = {
    {"VeryWide", 4000, 200}, {"VeryTall", 200, 4000}, {"Tiny", 8, 6},
    {"NoHeight", 1280, 0},   {"NoWidth", 0, 720},     {"Nothing", 0, 0},
};

class PageInAnyWindow : public PageInAWindow, public ::testing::WithParamInterface<Shape> {};

TEST_P(PageInAnyWindow, ShowsThePageWholeAndLevelAndComesBack) {
    const Shape& shape = GetParam();
    const ViewTransform before = Shown();
    window.Resize(shape.width, shape.height);
    Frames(30);
    const ViewTransform& view = Shown();
    ASSERT_TRUE(std::isfinite(view.center.x) && std::isfinite(view.center.y) && std::isfinite(view.orthographicSize));
    ASSERT_GT(view.orthographicSize, 0);
    ExpectJunoAndThePageShown(shape.width, shape.height, shape.name);
    // Where the view is wider than the page, the paper shows evenly at both sides, so no side
    // looks like an opening; it never shows under the floor.
    const Rect page = *PageWorldBounds();
    const Rect seen = view.WorldBounds();
    if (seen.width > page.width) {
        EXPECT_NEAR(seen.center().x, page.center().x, 1e-3f);
    }
    EXPECT_NEAR(seen.y, page.y, 1e-3f);

    window.Resize(1280, 720);
    Frames(1);
    EXPECT_NEAR(Shown().center.x, before.center.x, 1e-3f);
    EXPECT_NEAR(Shown().center.y, before.center.y, 1e-3f);
    EXPECT_NEAR(Shown().orthographicSize, before.orthographicSize, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(World, PageInAnyWindow, ::testing::ValuesIn(k_Shapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
