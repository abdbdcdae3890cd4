// A menu screen's selection worked by keys and a pad through real frames: which element each
// push reaches on a small layout with a hidden and a locked button, held directions repeating,
// the top screen taking the keys, and the pencil loop drawn round the selection and following
// the mouse.

#include "UiTestSupport.h"

#include "../render/RenderTestSupport.h"

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScreen.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPainter.h"

#include <ostream>
#include <string>
#include <vector>

namespace folio {
namespace {

// Drives focus screens with queued keys, pad and mouse input, runs whole frames, then compares the
// name of the selected element. The fixture builds one screen and runs a frame so that it has an
// opening selection; the tests start from there. Plain navigation is a table of pushes, each
// played through Hold, while the other tests add a second screen, a back button or a software
// render target. Input takes effect only when a frame runs, so queueing always comes before
// Frames.
constexpr float k_Frame = 1.0f / 60.0f;

// On a 1920 × 1080 screen, from the middle:     Locked  Left  Middle  Right  Hidden
//                                                              Below
class FocusScreenFixture : public uitest::UiFixture {
protected:
    // Locked comes first in the tree, so opening on Left shows that the first choice skips
    // elements that cannot be pressed. The elements are all added before the first frame, because
    // that frame settles the opening selection.
    FocusScreenFixture() {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        screen = MakeScreen(10);
        Add(screen, "Locked", {-600, 0})->interactable = false;
        Add(screen, "Left", {-300, 0});
        Add(screen, "Middle", {0, 0});
        Add(screen, "Right", {300, 0});
        Add(screen, "Hidden", {600, 0})->gameObject()->SetActive(false);
        Add(screen, "Below", {0, -200});
        Frames(1);
    }

    FocusScreen* MakeScreen(int sortingOrder) {
        Canvas* canvas = MakeCanvas(sortingOrder);
        return canvas->gameObject()->AddComponent<FocusScreen>();
    }
    Button* Add(FocusScreen* to, const std::string& name, Vector2 at) {
        return Panel(name, to, at, {200, 100})->gameObject()->AddComponent<Button>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Frame);
    }
    // Holds the key for a whole number of frames, then runs one more with it released, so that the
    // next Hold counts as a new push. Adding 0.5 rounds to the nearest frame: 0.3 s gives 18 even
    // if the float division lands just under it.
    void Hold(KeyCode key, float seconds) {
        engine.input().QueueKey(key, true);
        Frames(static_cast<int>(seconds / k_Frame + 0.5f));
        engine.input().QueueKey(key, false);
        Frames(1);
    }
    // Gives an empty name when nothing is selected, so a test fails on the comparison instead of
    // following a null pointer.
    static std::string Name(const FocusScreen* s) { return s->selected() ? s->selected()->gameObject()->name() : ""; }

    FocusScreen* screen = nullptr;
};

// Pushes are played one after another, each released before the next begins.
struct Push {
    KeyCode key;
    float seconds;  // held this long, in game time
    bool shift = false;
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores,
// and must be unique in the table.
struct NavCase {
    const char* name;
    std::vector<Push> pushes;
    const char* selected;
};

void PrintTo(const NavCase& c, std::ostream* out) { *out << c.name; }

class FocusNavigation : public FocusScreenFixture, public ::testing::WithParamInterface<NavCase> {};

// Two frames are far short of the repeat delay, so a tap moves the selection once at most.
constexpr float k_Tap = 2 * k_Frame;

// Every case starts on Left. Three Tabs go Middle, Right, Below, passing over Hidden; a fourth
// wraps past Locked to Left. The two held cases, 18 and 27 frames, put the repeat delay between
// 0.3 and 0.45 s. Right is the last element in its row, so the longer hold shows that a repeat
// happened, not how many.
const NavCase k_NavCases[] = {
    {"OpensOnTheFirstItCanPress", {}, "Left"},
    {"RightToTheNeighbour", {{KeyCode::RightArrow, k_Tap}}, "Middle"},
    {"RightTwice", {{KeyCode::RightArrow, k_Tap}, {KeyCode::RightArrow, k_Tap}}, "Right"},
    {"PastTheEdgeStays",
     {{KeyCode::RightArrow, k_Tap}, {KeyCode::RightArrow, k_Tap}, {KeyCode::RightArrow, k_Tap}},
     "Right"},
    {"TheLockedOneIsPassedOver", {{KeyCode::LeftArrow, k_Tap}}, "Left"},
    {"DownFromTheSideFindsTheOneBelow", {{KeyCode::DownArrow, k_Tap}}, "Below"},
    {"UpFromBelowTakesTheOneStraightAbove", {{KeyCode::DownArrow, k_Tap}, {KeyCode::UpArrow, k_Tap}}, "Middle"},
    {"TabGoesInTreeOrder", {{KeyCode::Tab, k_Tap}, {KeyCode::Tab, k_Tap}, {KeyCode::Tab, k_Tap}}, "Below"},
    {"TabWrapsRound",
     {{KeyCode::Tab, k_Tap}, {KeyCode::Tab, k_Tap}, {KeyCode::Tab, k_Tap}, {KeyCode::Tab, k_Tap}},
     "Left"},
    {"ShiftTabGoesBackRound", {{KeyCode::Tab, k_Tap, true}}, "Below"},
    {"HeldShortOfTheDelayMovesOnce", {{KeyCode::RightArrow, 0.3f}}, "Middle"},
    {"HeldPastTheDelayRepeats", {{KeyCode::RightArrow, 0.45f}}, "Right"},
};

TEST_P(FocusNavigation, ReachesTheExpectedElement) {
    for (const Push& p : GetParam().pushes) {
        // Shift is queued before Hold runs its first frame, so it is already down when Tab is
        // seen.
        if (p.shift) engine.input().QueueKey(KeyCode::LeftShift, true);
        Hold(p.key, p.seconds);
        if (p.shift) engine.input().QueueKey(KeyCode::LeftShift, false);
    }
    EXPECT_EQ(Name(screen), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Keys, FocusNavigation, ::testing::ValuesIn(k_NavCases),
                         [](const ::testing::TestParamInfo<NavCase>& info) { return std::string(info.param.name); });

using FocusScreenTest = FocusScreenFixture;

TEST_F(FocusScreenTest, TheStickPushesOnlyPastItsThreshold) {
    struct Case {
        float x;
        const char* selected;
    };
    // Both cases share one screen, and the order matters: 0.3 must leave Left selected for 0.7 to
    // move from there to Middle.
    for (const Case& c : {Case{0.3f, "Left"}, Case{0.7f, "Middle"}}) {
        engine.input().SetPadAxis(PadAxis::LeftStickX, c.x);
        Frames(2);
        // Centring the stick for a frame ends the push, so the next case starts a new one.
        engine.input().SetPadAxis(PadAxis::LeftStickX, 0);
        Frames(1);
        EXPECT_EQ(Name(screen), c.selected) << "stick at " << c.x;
    }
}

TEST_F(FocusScreenTest, TheTopScreenTakesTheKeysAndTheOneBelowKeepsItsSelection) {
    Hold(KeyCode::RightArrow, k_Tap);
    // Asserted, since the later checks depend on the lower screen having left its opening
    // selection.
    ASSERT_EQ(Name(screen), "Middle");
    FocusScreen* over = MakeScreen(20);
    Add(over, "Yes", {-200, 300});
    Add(over, "No", {200, 300});
    // The new screen needs a frame before it is on top with Yes selected; the push to the right
    // then reaches No.
    Frames(1);
    EXPECT_EQ(FocusScreen::Top(), over);
    Hold(KeyCode::RightArrow, k_Tap);
    EXPECT_EQ(Name(over), "No");
    EXPECT_EQ(Name(screen), "Middle");
    over->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(FocusScreen::Top(), screen);
    // The lower screen carries on from Middle, so one push reaches Right; had it started again
    // from Left, it would stop at Middle.
    Hold(KeyCode::RightArrow, k_Tap);
    EXPECT_EQ(Name(screen), "Right");
}

TEST_F(FocusScreenTest, PadBAndEscapeClickTheBackButtonOnly) {
    auto* back = Add(screen, "Back", {0, -400});
    int backs = 0;
    // The counter is captured by reference, so the button must not be clicked after this test's
    // body returns.
    back->onClick.AddListener([&] { ++backs; });
    screen->backButton = back;
    engine.input().QueuePadButton(PadButton::B, true);
    Frames(1);
    engine.input().QueuePadButton(PadButton::B, false);
    // The release of B and the press of Escape fall in the same frame. Escape stays down for two
    // frames but must count once, which makes two clicks in all.
    Hold(KeyCode::Escape, k_Tap);
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(Name(screen), "Left") << "going back does not move the selection";
}

// Return presses whatever kind of element is selected; one faded out by its group is skipped.
TEST_F(FocusScreenTest, ReturnPressesTheSelectedToggleAndFadedElementsAreSkipped) {
    Canvas* canvas = MakeCanvas(20);
    auto* over = canvas->gameObject()->AddComponent<FocusScreen>();
    // Faded comes first in the tree and its button is not locked, so only the group's zero alpha
    // can make the screen open on Sound.
    GameObject* faded = Panel("Faded", over, {-200, 300}, {200, 100})->gameObject();
    faded->AddComponent<Button>();
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    auto* sound = Panel("Sound", over, {200, 300}, {100, 100})->gameObject()->AddComponent<Toggle>();
    Frames(1);
    EXPECT_EQ(Name(over), "Sound");
    // The key is down for two frames; a press on each would flip the toggle twice and leave it as
    // it was.
    Hold(KeyCode::Return, k_Tap);
    EXPECT_TRUE(sound->isOn());
    Hold(KeyCode::Space, k_Tap);
    EXPECT_FALSE(sound->isOn());
}

// The loop is drawn in graphite just outside the selected element's right edge, and moves with
// the selection when the mouse goes onto another element.
TEST_F(FocusScreenTest, TheSelectionIsCircledAndTheMouseMovesIt) {
    rendertest::SoftwareTarget target(1920, 1080);
    FontCache fonts;
    // Draws nothing but the selection on a white frame, so a dark pixel can only come from the
    // loop. It looks along the element's middle row, from 4 to 29 pixels past its right edge: for
    // Left, whose edge is at 760, that is x 764 to 789.
    auto loopBeside = [&](const char* name) {
        target.renderer().BeginFrame(Color::white());
        UiPainter painter(target.renderer(), fonts);
        screen->DrawSelection(painter);
        painter.Flush();
        const Rect r = RectTransform::ScreenRectOf(*GameObject::Find(name));
        // Screen rectangles measure y from the bottom and pixel rows count from the top, hence the
        // flip.
        const int row = 1080 - static_cast<int>(r.center().y);
        int dark = 0;
        for (int x = static_cast<int>(r.x + r.width) + 4; x < static_cast<int>(r.x + r.width) + 30; ++x)
            dark += target.renderer().outputWidth() > x && target.Pixel(x, row).r < 100 ? 1 : 0;
        return dark > 0;
    };
    EXPECT_TRUE(loopBeside("Left"));
    EXPECT_FALSE(loopBeside("Right"));

    // Moving the mouse is enough, with no button pressed. Checking Left again afterwards shows
    // that the old loop is gone, not just that a new one was added.
    engine.input().SetMousePosition(RectTransform::ScreenRectOf(*GameObject::Find("Right")).center());
    Frames(1);
    EXPECT_EQ(Name(screen), "Right");
    EXPECT_TRUE(loopBeside("Right"));
    EXPECT_FALSE(loopBeside("Left"));
}

}  // namespace
}  // namespace folio
