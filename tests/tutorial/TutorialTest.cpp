// A teaching page's logic on real frames: the portal triggers locked until the page unlocks
// them, the three milestones raised once each, the arrows that point out both portals, and the
// prompt's gestures.

#include "tutorial/FingerTutorial.h"
#include "tutorial/Tutorial.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"
#include "portals/Portal.h"
#include "portals/PortalHolder.h"

#include "support/PlatformBox.h"

#include <gtest/gtest.h>

#include <string>

namespace folio {
namespace {

// Drives a teaching page with queued key, mouse and pad input and checks what the player would
// see: portals, arrows, milestone events and prompt pictures. TeachingPage loads the real input,
// Juno and Tutorial templates into a small room and counts the three milestones through listeners.
// The portal tests unlock a trigger, aim, click and let frames run so that the shot can land. The
// prompt tests call a gesture on FingerTutorial and, some frames later, read the Animator it
// steers.
constexpr float k_Dt = 0.02f;
constexpr Vector2 k_Muzzle{0, 1.2f};

// The listeners capture this object's address to raise the counters, so a page has to stay where
// it was built. The engine is declared first and so outlives the other members.
struct TeachingPage {
    Engine engine;
    PlayerCharacter* juno = nullptr;
    Tutorial* tutorial = nullptr;
    int firstPortal = 0, secondPortal = 0, hanging = 0;

    explicit TeachingPage(bool touchScreen = false) {
        // Chosen before any template is instantiated, so the input and prompt objects start with
        // the kind of device already settled.
        engine.input().SetTouchSupported(touchScreen);
        Instantiate(Template::Load("PlayerInput"));
        // Boxes are given by centre and size: this floor runs from x = -40 to 40 with its top at y
        // = 0. The wall below has its near face at x = 1.9 and reaches up to y = 6.
        testsupport::MakeBox({0, -0.5f}, {80, 1});
        // A wall near enough that a shot places its portal at once.
        testsupport::MakeBox({2.4f, 3}, {1, 6});
        juno = Instantiate(Template::Load("Juno"))->GetComponent<PlayerCharacter>();
        tutorial = Instantiate(Template::Load("Tutorial"))->GetComponent<Tutorial>();
        tutorial->OnCreateFirstPortal.AddListener([this] { ++firstPortal; });
        tutorial->OnCreateSecondPortal.AddListener([this] { ++secondPortal; });
        tutorial->OnHanging.AddListener([this] { ++hanging; });
        Frames(5);
        // Aims level with the muzzle, to the right, so a shot meets the wall's near face at about
        // y = 1.2.
        engine.input().SetMouseWorld(k_Muzzle + Vector2{10, 0});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    // Press and release are two frames apart, so they are not taken in the same frame, and the key
    // is up again on return. A whole click lasts four frames, 0.08 s.
    void Click(KeyCode key) {
        engine.input().QueueKey(key, true);
        Frames(2);
        engine.input().QueueKey(key, false);
        Frames(2);
    }
    // True asks for the main portal, false for the secondary. A page without a holder counts as
    // having no portal placed.
    static bool Placed(bool main) {
        const PortalHolder* holder = PortalHolder::Instance();
        return holder && holder->IsPortalActive(main);
    }
};

TEST(Tutorial, NeitherTriggerFiresUntilThePageUnlocksIt) {
    TeachingPage page;
    page.Click(KeyCode::Mouse0);
    page.Click(KeyCode::Mouse1);
    EXPECT_FALSE(TeachingPage::Placed(true));
    EXPECT_FALSE(TeachingPage::Placed(false));
    // Neither count can be negative, so a sum of 0 means that neither event was raised.
    EXPECT_EQ(page.firstPortal + page.secondPortal, 0);

    page.tutorial->EnableMainPortalInput();
    page.Click(KeyCode::Mouse1);
    EXPECT_FALSE(TeachingPage::Placed(false)) << "the secondary trigger is still locked";
    page.Click(KeyCode::Mouse0);
    EXPECT_TRUE(TeachingPage::Placed(true));
    EXPECT_EQ(page.firstPortal, 1);
    page.Click(KeyCode::Mouse0);  // placed again: no second event
    EXPECT_EQ(page.firstPortal, 1);
    EXPECT_EQ(page.tutorial->mainPortalAttachedArrow.get(), nullptr) << "arrows wait for both portals";

    page.tutorial->EnableSecondaryPortalInput();
    // Aims steeply so the secondary portal lands clear of the main one: rising 15 for every 10
    // across, the shot meets the wall at x = 1.9 about 2.85 above the muzzle, near y = 4.05. That
    // is still below the wall's top at 6.
    page.engine.input().SetMouseWorld(k_Muzzle + Vector2{10, 15});
    page.Click(KeyCode::Mouse1);
    page.Frames(60);  // a shot flies to the wall higher up
    ASSERT_TRUE(TeachingPage::Placed(false));
    EXPECT_EQ(page.secondPortal, 1);
    // An arrow above the main portal and one below the secondary, each a child of its portal.
    const PortalHolder* holder = PortalHolder::Instance();
    GameObject* mainArrow = page.tutorial->mainPortalAttachedArrow.get();
    GameObject* secondaryArrow = page.tutorial->secondaryPortalAttachedArrow.get();
    ASSERT_NE(mainArrow, nullptr);
    ASSERT_NE(secondaryArrow, nullptr);
    EXPECT_EQ(mainArrow->transform()->parent(), holder->GetMainPortal()->transform());
    EXPECT_EQ(secondaryArrow->transform()->parent(), holder->GetSecondaryPortal()->transform());
    const Vector3 mainAt = holder->GetMainPortal()->transform()->position();
    EXPECT_NEAR(mainArrow->transform()->position().y, mainAt.y + 3, 1e-4);
    const Vector3 secondaryAt = holder->GetSecondaryPortal()->transform()->position();
    EXPECT_NEAR(secondaryArrow->transform()->position().y, secondaryAt.y - 1.2f, 1e-4);

    // The arrows are switched off, not destroyed, so the pointers taken above can still be read.
    page.tutorial->DisablePortalArrows();
    EXPECT_FALSE(mainArrow->activeSelf());
    EXPECT_FALSE(secondaryArrow->activeSelf());
}

TEST(Tutorial, TheSecondaryPortalFirstMakesTheArrowsAtOnce) {
    TeachingPage page;
    page.tutorial->EnableSecondaryPortalInput();
    page.Click(KeyCode::Mouse1);
    ASSERT_TRUE(TeachingPage::Placed(false));
    // The counters go by which portal was placed, not by order: the secondary raises its own event
    // even when it comes first.
    EXPECT_EQ(page.secondPortal, 1);
    EXPECT_EQ(page.firstPortal, 0);
    // Placed first, the main portal leaves the arrows waiting for the other; placed first, the
    // secondary does not, and its arrow exists before the main trigger is even unlocked.
    EXPECT_NE(page.tutorial->secondaryPortalAttachedArrow.get(), nullptr);
    page.tutorial->EnableMainPortalInput();
    // The level spot on the wall is taken by the secondary portal, so the main one is aimed higher
    // up.
    page.engine.input().SetMouseWorld(k_Muzzle + Vector2{10, 15});
    page.Click(KeyCode::Mouse0);
    page.Frames(60);
    EXPECT_EQ(page.firstPortal, 1);
}

// The arrow draws itself with pencil dust; when the dust has settled the arrow itself shows.
TEST(Tutorial, AnArrowShowsOnceItsDustHasSettled) {
    TeachingPage page;
    GameObject* arrow = Instantiate(Template::Load("PortalArrow"), {5, 5, 0});
    GameObject* still = arrow->transform()->Find("Arrow")->gameObject();
    page.Frames(5);
    EXPECT_FALSE(still->activeSelf());
    // The first check was 0.1 s after the arrow was made; this one comes at 65 frames, 1.3 s.
    page.Frames(60);
    EXPECT_TRUE(still->activeSelf());
}

TEST(Tutorial, HangingTwiceRaisesItsEventOnce) {
    TeachingPage page;
    testsupport::MakeBox({-8, 2.75f}, {4, 5.5f});  // a ledge behind her, its face at x = -6
    page.engine.input().QueueKey(KeyCode::A, true);
    page.Frames(3);
    // Each round starts with A held and Juno turned to the ledge. The end of the body restores
    // this, so the second grab repeats the first.
    for (int grab = 0; grab < 2; ++grab) {
        page.engine.input().QueueKey(KeyCode::Space, true);
        page.Frames(20);
        page.engine.input().QueueKey(KeyCode::Space, false);
        // Waits up to 60 more frames, 1.2 s, but stops in the first frame she hangs; a missed grab
        // ends the wait too.
        for (int i = 0; i < 60 && !page.juno->IsHanging(); ++i) page.Frames(1);
        // The second grab must really happen, or a count of 1 at the end would prove nothing.
        ASSERT_TRUE(page.juno->IsHanging()) << grab;
        // Let go: turn away, fall, turn back.
        page.engine.input().QueueKey(KeyCode::A, false);
        page.engine.input().QueueKey(KeyCode::D, true);
        page.Frames(30);
        page.engine.input().QueueKey(KeyCode::D, false);
        page.engine.input().QueueKey(KeyCode::A, true);
        page.Frames(3);
    }
    EXPECT_EQ(page.hanging, 1);
}

TEST(Tutorial, APromptMovesToItsGesturesAnchor) {
    TeachingPage page;
    GameObject* prompt = Instantiate(Template::Load("TutorialPrompt"));
    auto* finger = prompt->GetComponent<FingerTutorial>();
    for (int i = 0; i < FingerTutorial::k_AnchorCount; ++i) {
        GameObject* anchor = GameObject::Create("Anchor" + std::to_string(i));
        // Each anchor's x is its own index, so the prompt's x alone tells which anchor it went to.
        anchor->transform()->SetPosition({static_cast<float>(i), 10, 0});
        finger->holders.emplace_back(anchor->transform());
    }
    struct Case {
        void (FingerTutorial::*play)();
        int anchor, state;
        const char* shown;
    };
    // Seven gestures share five animator states: a climb shows the jump picture and a push the
    // walk picture, yet both have an anchor of their own. A new gesture needs a row here with its
    // index into holders.
    const Case cases[] = {
        {&FingerTutorial::PlayTutorialWalk, 0, 0, "Prompt.Walk"},
        {&FingerTutorial::PlayTutorialJump, 1, 1, "Prompt.Jump"},
        {&FingerTutorial::PlayTutorialClimb, 2, 1, "Prompt.Jump"},
        {&FingerTutorial::PlayTutorialPush, 3, 0, "Prompt.Walk"},
        {&FingerTutorial::PlayTutorialPull, 4, 2, "Prompt.Pull"},
        {&FingerTutorial::PlayTutorialTap, 5, 3, "Prompt.Tap"},
        {&FingerTutorial::PlayTutorialDoubleTap, 6, 4, "Prompt.DoubleTap"},
    };
    Animator* animator = prompt->GetComponent<Animator>();
    for (const Case& c : cases) {
        (finger->*c.play)();
        // Gives the animator frames in which to act on the new state value before its current
        // state is read.
        page.Frames(2);
        EXPECT_EQ(prompt->transform()->parent(), finger->holders[static_cast<size_t>(c.anchor)].get()) << c.shown;
        EXPECT_FLOAT_EQ(prompt->transform()->position().x, static_cast<float>(c.anchor)) << "shown at its anchor";
        EXPECT_EQ(animator->GetInt("state"), c.state) << c.shown;
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPath, c.shown);
    }
    // The picture follows the device being played.
    finger->PlayTutorialJump();
    page.Frames(2);
    EXPECT_EQ(animator->GetShownClipName(0), "keys_jump");
    // No gesture is called again here: a press on the pad alone turns keys_jump into pad_jump. The
    // button is released afterwards so that it does not stay held.
    page.engine.input().SetPadConnected(true);
    page.engine.input().QueuePadButton(PadButton::X, true);
    page.Frames(2);
    page.engine.input().QueuePadButton(PadButton::X, false);
    page.Frames(2);
    EXPECT_EQ(animator->GetShownClipName(0), "pad_jump");

    const Vector3 before = prompt->transform()->position();
    // Hiding only sets the state to -1. The prompt keeps the place it had at the jump anchor, x =
    // 1.
    finger->Disable();
    page.Frames(2);
    EXPECT_EQ(animator->GetInt("state"), -1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPath, "Prompt.Hidden");
    EXPECT_EQ(prompt->transform()->position().x, before.x) << "stays where it was";
}

TEST(Tutorial, OnATouchScreenThePromptIsAFinger) {
    // No touch is queued in this test; support for touch is enough to pick the finger picture for
    // the same jump gesture.
    TeachingPage page(true);
    GameObject* prompt = Instantiate(Template::Load("TutorialPrompt"));
    prompt->GetComponent<FingerTutorial>()->PlayTutorialJump();
    page.Frames(2);
    EXPECT_EQ(prompt->GetComponent<Animator>()->GetShownClipName(0), "touch_jump");
}

}  // namespace
}  // namespace folio
