// Buttons, toggles and their groups, canvas group alpha, and text cut to a number of characters.

#include "UiTestSupport.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <ostream>
#include <string>

namespace folio {

// A target for event bindings, which name their component type and operation as strings. `count`
// shows both how often and with what argument it was reached.
class UiTestCounter final : public Component {
    FOLIO_TYPE(UiTestCounter)
public:
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    int count = 0;
};

// The bindings in the tests below look these operations up by name, so the strings here and there
// have to agree.
FOLIO_REGISTER(UiTestCounter) {
    type.Operation("Bump", &UiTestCounter::Bump);
    type.Operation("Add", &UiTestCounter::Add);
}

namespace {

class WidgetTest : public uitest::UiFixture {
protected:
    // The button is centred on the canvas and covers x 860 to 1060 and y 490 to 590, so a tap at
    // (960, 540) hits it. The panel's image gives it the area that is hit.
    Button* MakeButton(Component* parent) {
        return Panel("Button", parent, {0, 0}, {200, 100})->gameObject()->AddComponent<Button>();
    }
    // Press and release share one pointer id and one position, which makes them a click and not a
    // drag.
    void Tap(Vector2 at) {
        events->Press(-1, at);
        events->Release(-1, at);
    }

    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    UiTestCounter* counter = GameObject::Create("Counter")->AddComponent<UiTestCounter>();
};

TEST_F(WidgetTest, AClickFiresTheBindingsAndListeners) {
    Button* button = MakeButton(MakeCanvas());
    // The last two fields say whether the binding passes an argument of its own, and which. `Bump`
    // takes none; `Add` below gets 10.
    button->onClick.bindings.push_back({counter->gameObject(), "UiTestCounter", "Bump", false, {}});
    button->onClick.bindings.push_back({counter->gameObject(), "UiTestCounter", "Add", true, 10});
    int heard = 0;
    button->onClick.AddListener([&] { ++heard; });
    Tap({960, 540});
    button->Click();
    // The tap and the direct `Click` each run both bindings, so the count is 2 * (1 + 10) = 22.
    EXPECT_EQ(counter->count, 22);
    EXPECT_EQ(heard, 2);
}

TEST_F(WidgetTest, ButtonsThatAreNotInteractableStayQuiet) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas);
    button->onClick.bindings.push_back({counter->gameObject(), "UiTestCounter", "Bump", false, {}});
    button->interactable = false;
    Tap({960, 540});
    button->Click();
    // The button's own switch goes back on so that the canvas group alone has to stop the last
    // tap.
    button->interactable = true;
    canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({960, 540});
    EXPECT_EQ(counter->count, 0);
}

TEST_F(WidgetTest, ToggleGroupsKeepOneToggleOn) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // The offsets are from the canvas centre at x = 960, which puts the toggles at 560, 960 and
    // 1360, where the taps below land.
    for (float x : {-400.0f, 0.0f, 400.0f}) {
        auto* toggle = Panel("Toggle", canvas, {x, 0}, {200, 100})->gameObject()->AddComponent<Toggle>();
        toggle->SetGroup(group);
        toggles.push_back(toggle);
    }
    auto states = [&] { return std::vector<bool>{toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}; };
    Tap({560, 540});
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    Tap({1360, 540});
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // Tapping the toggle that is already on leaves it on, since the group does not yet allow all
    // of them to be off.
    Tap({1360, 540});
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // From here the same tap may turn the last toggle off, and the group then has no active toggle
    // to return.
    group->allowSwitchOff = true;
    Tap({1360, 540});
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST_F(WidgetTest, GroupAlphaMultipliesDownTheTree) {
    Canvas* canvas = MakeCanvas();
    canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* panel = Panel("Panel", canvas, {0, 0}, {10, 10});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* inner = Panel("Inner", panel, {0, 0}, {10, 10});
    inner->color = {1, 0, 0, 0.8f};
    EXPECT_FLOAT_EQ(inner->DrawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(panel->DrawColor().a, 0.25f);
}

// The label has no button of its own; it fades because its parent's button is not interactable.
// The first check makes sure the face is opaque before that.
TEST_F(WidgetTest, AButtonThatCannotBePressedDrawsFaintWithItsLabel) {
    Canvas* canvas = MakeCanvas();
    Image* face = Panel("Button", canvas, {0, 0}, {10, 10});
    Button* button = face->gameObject()->AddComponent<Button>();
    Image* label = Panel("Label", face, {0, 0}, {10, 10});
    EXPECT_FLOAT_EQ(face->DrawColor().a, 1.0f);
    button->interactable = false;
    EXPECT_FLOAT_EQ(face->DrawColor().a, Graphic::k_UninteractableAlpha);
    EXPECT_FLOAT_EQ(label->DrawColor().a, Graphic::k_UninteractableAlpha);
}

// A negative `limit` means no limit, while 0 shows nothing.
struct VisibleCase {
    int limit;
    std::vector<TextRun> expected;
};

// "NoLimit", "Limit4".
std::string VisibleCaseName(const VisibleCase& c) {
    // GoogleTest accepts only letters, digits and underscores in these names, so -1 cannot be
    // written as a number.
    return c.limit < 0 ? std::string("NoLimit") : "Limit" + std::to_string(c.limit);
}
void PrintTo(const VisibleCase& c, std::ostream* os) { *os << VisibleCaseName(c); }

class TextLimitTest : public uitest::UiFixture, public ::testing::WithParamInterface<VisibleCase> {};

TEST_P(TextLimitTest, CutsTheTextWithoutItsMarkup) {
    auto* text = GameObject::Create("Label")->AddComponent<Text>();
    text->text = "Go <color=red>now</color>, é!";
    text->maxVisibleCharacters = GetParam().limit;
    // The count covers the full text "Go now, é!" whatever the limit is, leaving out the tags and
    // taking é as one character although it has two bytes in UTF-8.
    EXPECT_EQ(text->characterCount(), 10);
    EXPECT_EQ(text->VisibleRuns(), GetParam().expected);
}

const Color k_Red = *ParseColorName("red");

// Limit 4 spends three characters on "Go " and cuts the coloured run to "n", which keeps its
// colour. Limit 9 ends just after é, so a cut by bytes would fail there. Limit 0 gives no runs at
// all, not an empty one, and 50 is past the end and gives the whole text.
INSTANTIATE_TEST_SUITE_P(Limits, TextLimitTest,
                         ::testing::Values(VisibleCase{-1, {{"Go ", {}}, {"now", k_Red}, {", é!", {}}}},
                                           VisibleCase{0, {}}, VisibleCase{2, {{"Go", {}}}},
                                           VisibleCase{4, {{"Go ", {}}, {"n", k_Red}}},
                                           VisibleCase{9, {{"Go ", {}}, {"now", k_Red}, {", é", {}}}},
                                           VisibleCase{50, {{"Go ", {}}, {"now", k_Red}, {", é!", {}}}}),
                         [](const ::testing::TestParamInfo<VisibleCase>& info) { return VisibleCaseName(info.param); });

}  // namespace
}  // namespace folio
