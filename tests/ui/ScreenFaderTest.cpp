// The full-screen fader: fade timing at different frame rates, the overlay each fade picks, the
// input it swallows, and the single instance built from its template.

#include "ui/ScreenFader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace folio {
namespace {

// Starts a routine on a plain component of its own, as a caller of the fader would.
class Caller final : public Component {};

class ScreenFaderTest : public ::testing::Test {
protected:
    ScreenFader* Fader() {
        ScreenFader* fader = ScreenFader::Instance();
        EXPECT_NE(fader, nullptr);
        return fader;
    }
    Coroutine Run(Routine routine) { return caller_->StartCoroutine(std::move(routine)); }
    // Frames of `dt` until `routine` finishes; the seconds that took.
    float SecondsUntilDone(const Coroutine& routine, float dt) {
        int frames = 0;
        // The cap of 1000 frames turns a fade that never ends into a failed expectation instead of
        // a hang. At 60 frames a second that is almost 17 seconds, far beyond the one second
        // expected.
        while (routine.IsRunning() && frames < 1000) {
            engine_.RunFrame(dt);
            ++frames;
        }
        return frames * dt;
    }

    Engine engine_;
    // Members are initialised in declaration order, so this must stay below engine_ for the engine
    // to exist when the object is created.
    Caller* caller_ = GameObject::Create("Caller")->AddComponent<Caller>();
};

TEST_F(ScreenFaderTest, EveryFadeTakesTheFadeDurationAtAnyFrameRate) {
    struct Case {
        float fps, from;
    };
    // Starting half covered must take as long as starting clear, so the fade's speed has to follow
    // from the distance left: 0.5 per second from 0.5, and 1 per second from 0.
    const Case cases[] = {{60, 0}, {30, 0}, {60, 0.5f}, {30, 0.5f}};
    for (const Case& c : cases) {
        ScreenFader* fader = Fader();
        CanvasGroup* black = fader->faderCanvasGroup.get();
        black->alpha = c.from;
        const Coroutine out = Run(ScreenFader::FadeSceneOut(ScreenFader::FadeType::Black));
        // No frame has run yet. The overlay is active and blocking already, because StartCoroutine
        // runs the routine up to its first wait.
        EXPECT_TRUE(black->gameObject()->activeSelf());
        EXPECT_TRUE(ScreenFader::IsFading());
        EXPECT_TRUE(black->blocksRaycasts);
        const float took = SecondsUntilDone(out, 1 / c.fps);
        // The tolerance is two and a half frames, about 0.04 seconds at 60 frames a second and
        // 0.08 at 30, since a fade can only end on a frame boundary.
        EXPECT_NEAR(took, 1.0f, 2.5f / c.fps) << c.fps << " fps from " << c.from;
        EXPECT_EQ(black->alpha, 1.0f);
        EXPECT_FALSE(ScreenFader::IsFading());
        EXPECT_FALSE(black->blocksRaycasts) << "an overlay left opaque lets input through";
        black->alpha = 0;
    }
}

// With alpha at 1 already there is no distance to cover. No frame is run between the start and the
// checks, so the routine must finish, and release its input block, inside StartCoroutine.
TEST_F(ScreenFaderTest, AFadeAlreadyAtItsTargetFinishesInTheFrameItStarts) {
    ScreenFader* fader = Fader();
    fader->gameOverCanvasGroup->alpha = 1;
    const Coroutine out = Run(ScreenFader::FadeSceneOut(ScreenFader::FadeType::GameOver));
    EXPECT_FALSE(out.IsRunning());
    EXPECT_FALSE(ScreenFader::IsFading());
    EXPECT_FALSE(fader->gameOverCanvasGroup->blocksRaycasts);
}

TEST_F(ScreenFaderTest, FadingInClearsTheOverlayThatShowsAndHidesIt) {
    struct Case {
        float black, gameOver;
        ScreenFader::FadeType cleared;
    };
    // The rows show the order of choice: black if its alpha is above 0.1, else game over by the
    // same limit, else loading. In the first row black at 0.5 wins although game over is fully
    // opaque.
    const Case cases[] = {
        {0.5f, 1, ScreenFader::FadeType::Black},
        {0.1f, 1, ScreenFader::FadeType::GameOver},  // exactly 0.1 does not count as showing
        {0.1f, 0.1f, ScreenFader::FadeType::Loading},
        {0, 0, ScreenFader::FadeType::Loading},
    };
    for (const Case& c : cases) {
        ScreenFader* fader = Fader();
        CanvasGroup* groups[] = {fader->faderCanvasGroup.get(), fader->loadingCanvasGroup.get(),
                                 fader->gameOverCanvasGroup.get()};
        groups[0]->alpha = c.black;
        // Loading is opaque in every row, so the first two rows also prove that it is passed over
        // when another overlay shows.
        groups[1]->alpha = 1;
        groups[2]->alpha = c.gameOver;
        for (CanvasGroup* g : groups) g->gameObject()->SetActive(true);
        const std::vector<float> before = {groups[0]->alpha, groups[1]->alpha, groups[2]->alpha};

        SecondsUntilDone(Run(ScreenFader::FadeSceneIn()), 1 / 60.0f);

        // The enum value serves as an index into groups, so the array must keep the order of
        // FadeType: black, loading, game over.
        const int cleared = static_cast<int>(c.cleared);
        for (int i = 0; i < 3; ++i) {
            if (i == cleared) {
                EXPECT_EQ(groups[i]->alpha, 0.0f) << "case " << cleared;
                EXPECT_FALSE(groups[i]->gameObject()->activeSelf());
            } else {
                EXPECT_EQ(groups[i]->alpha, before[i]) << "overlay " << i << " was left alone";
                EXPECT_TRUE(groups[i]->gameObject()->activeSelf());
            }
        }
    }
}

// The middle of the screen is probed before, during and after a fade. The first null result
// matters: it shows that a later hit comes from the overlay and not from something already there.
TEST_F(ScreenFaderTest, AFadeSwallowsPointerInputUntilItEnds) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    ScreenFader* fader = Fader();
    const Vector2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
    EXPECT_EQ(EventSystem::Raycast(middle), nullptr);
    const Coroutine out = Run(ScreenFader::FadeSceneOut(ScreenFader::FadeType::Loading));
    EXPECT_EQ(EventSystem::Raycast(middle), fader->loadingCanvasGroup->gameObject());
    SecondsUntilDone(out, 1 / 60.0f);
    // The loading overlay is now fully opaque and still on screen, yet the ray passes through it,
    // because blocking ends with the fade and not with visibility.
    EXPECT_EQ(EventSystem::Raycast(middle), nullptr);
}

TEST_F(ScreenFaderTest, OneFaderIsBuiltFromItsTemplateAndSurvivesSceneLoads) {
    ScreenFader* fader = Fader();
    EXPECT_EQ(fader->gameObject()->name(), "ScreenFader");
    EXPECT_EQ(fader->gameObject()->scene(), &engine_.scenes().persistentScene());
    EXPECT_EQ(ScreenFader::Instance(), fader);

    // The static setters are called without the instance and must reach the one fader, which is
    // why the results are read from its own fields.
    ScreenFader::SetLoadingText("Eraser Crumbs");
    ScreenFader::SetTitleText("Chapter One");
    ScreenFader::SetAlpha(0.25f);
    EXPECT_EQ(fader->pageText->text, "Eraser Crumbs");
    EXPECT_EQ(fader->chapterText->text, "Chapter One");
    EXPECT_EQ(fader->faderCanvasGroup->alpha, 0.25f);

    // A second copy is built straight from the template, past Instance. The Ref turns false once
    // its object is destroyed, which takes the frame run below.
    Ref<GameObject> second(Instantiate(Template::Load(ScreenFader::k_TemplateName)));
    engine_.RunFrame(1 / 60.0f);
    EXPECT_FALSE(second) << "the newcomer is destroyed";
    EXPECT_EQ(ScreenFader::Instance(), fader);
    EXPECT_EQ(FindObjectsOfType<ScreenFader>(true).size(), 1u);
}

}  // namespace
}  // namespace folio
