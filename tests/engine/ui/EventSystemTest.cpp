// Pointer events: the topmost element takes them, canvas groups let them through, and a move
// past the drag threshold turns a click into a drag, for the mouse and for fingers alike.

#include "UiTestSupport.h"

#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"

#include <ostream>
#include <string>
#include <vector>

namespace folio {

// Checks pointer dispatch by logging the handler calls that reach a panel and comparing the log
// with an expected sequence. The recorder appends one word per call to a single vector, so the
// order across the six handler interfaces is tested as well as which calls arrive. Most tests call
// Press and Release on the event system directly and need no frame. The parameterised test queues
// mouse or touch input instead and runs one frame per step, so the same log also covers the way
// from input to event.
class UiTestRecorder final : public Component,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IPointerClickHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler {
    FOLIO_TYPE(UiTestRecorder)
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

FOLIO_REGISTER(UiTestRecorder) {}

namespace {

using Events = std::vector<std::string>;

class EventSystemTest : public uitest::UiFixture {
protected:
    // The offset counts from the middle of a 1920 × 1080 screen, so {0, 0} covers x 860 to 1060
    // and y 440 to 640. Targets added later under the same parent lie above earlier ones.
    UiTestRecorder* Target(Component* parent, Vector2 at) {
        return Panel("T", parent, at, {200, 200})->gameObject()->AddComponent<UiTestRecorder>();
    }
    void Frame() { engine.RunFrame(1.0f / 60); }

    // Built afresh for each test, after the UiFixture base, so no pressed pointer or changed
    // threshold carries over.
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
};

TEST_F(EventSystemTest, TheTopmostElementTakesThePress) {
    Canvas* canvas = MakeCanvas();
    UiTestRecorder* below = Target(canvas, {0, 0});
    UiTestRecorder* above = Target(canvas, {50, 0});
    // The panels span x 860 to 1060 and 910 to 1110, so 1000 lies in both and 900 further down
    // only in the lower one.
    events->Press(-1, {1000, 540});
    EXPECT_EQ(above->events, Events{"down"});
    EXPECT_TRUE(below->events.empty());
    // A second pointer id, because pointer -1 is still down and has not been released.
    events->Press(2, {900, 540});
    EXPECT_EQ(below->events, Events{"down"});
}

TEST_F(EventSystemTest, HigherCanvasesLieOnTop) {
    // The higher canvas is made first, so creation order alone would not put it on top.
    UiTestRecorder* top = Target(MakeCanvas(5), {0, 0});
    UiTestRecorder* bottom = Target(MakeCanvas(0), {0, 0});
    events->Press(-1, {960, 540});
    EXPECT_EQ(top->events, Events{"down"});
    EXPECT_TRUE(bottom->events.empty());
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockLetsThePointerThrough) {
    Canvas* canvas = MakeCanvas();
    UiTestRecorder* below = Target(canvas, {0, 0});
    UiTestRecorder* above = Target(canvas, {0, 0});
    above->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    events->Press(-1, {960, 540});
    EXPECT_TRUE(above->events.empty());
    EXPECT_EQ(below->events, Events{"down"});
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    UiTestRecorder* parent = Target(MakeCanvas(), {0, 0});
    // The label lies over the middle of its parent but has no handlers, so the events must climb
    // to the recorder above it in the tree.
    Panel("Label", parent, {0, 0}, {50, 50});
    events->Press(-1, {960, 540});
    events->Release(-1, {960, 540});
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(parent->events, (Events{"down", "up", "click"}));
}

// A negative pointerId stands for the mouse, any other value for a finger; moveBy is a distance
// along x.
struct DragCase {
    int pointerId;
    float moveBy;
    Events expected;
};

// "Mouse_MovedBy5", "Pointer2_MovedBy15".
std::string DragCaseName(const DragCase& c) {
    // GoogleTest names allow no minus sign or dot, so -1 becomes a word and the distance is cast
    // to int: 15.0f gives "15", not "15.000000".
    const std::string pointer = c.pointerId < 0 ? "Mouse" : "Pointer" + std::to_string(c.pointerId);
    return pointer + "_MovedBy" + std::to_string(static_cast<int>(c.moveBy));
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DragCase.
void PrintTo(const DragCase& c, std::ostream* os) { *os << DragCaseName(c); }

class ClickOrDragTest : public EventSystemTest, public ::testing::WithParamInterface<DragCase> {
protected:
    // Position and button are set before the one frame runs, so the press is seen at the new
    // place. MoveTo and Up also end with a frame, which keeps the three steps from merging into
    // one.
    void Down(Vector2 at) {
        if (GetParam().pointerId < 0) {
            engine.input().SetMousePosition(at);
            engine.input().QueueKey(KeyCode::Mouse0, true);
        } else {
            engine.input().QueueTouch(GetParam().pointerId, TouchPhase::Began, at);
        }
        Frame();
    }
    void MoveTo(Vector2 at) {
        if (GetParam().pointerId < 0) engine.input().SetMousePosition(at);
        else engine.input().QueueTouch(GetParam().pointerId, TouchPhase::Moved, at);
        Frame();
    }
    void Up(Vector2 at) {
        if (GetParam().pointerId < 0) {
            engine.input().SetMousePosition(at);
            engine.input().QueueKey(KeyCode::Mouse0, false);
        } else {
            engine.input().QueueTouch(GetParam().pointerId, TouchPhase::Ended, at);
        }
        Frame();
    }
};

TEST_P(ClickOrDragTest, TheThresholdSeparatesClicksFromDrags) {
    UiTestRecorder* target = Target(MakeCanvas(), {0, 0});
    Down({960, 540});
    // A move of 5 has to stay a click and one of 15 has to become a drag, so the default threshold
    // must lie between them. Begin and the first drag arrive in the same frame, and on release
    // "up" comes before "end" with no click.
    MoveTo({960 + GetParam().moveBy, 540});
    Up({960 + GetParam().moveBy, 540});
    EXPECT_EQ(target->events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pointers, ClickOrDragTest,
                         ::testing::Values(DragCase{-1, 5, {"down", "up", "click"}},
                                           DragCase{-1, 15, {"down", "begin", "drag", "up", "end"}},
                                           DragCase{2, 5, {"down", "up", "click"}},
                                           DragCase{2, 15, {"down", "begin", "drag", "up", "end"}}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return DragCaseName(info.param); });

TEST_F(EventSystemTest, ReleasingOffTheElementIsNoClick) {
    // The release is about 966 pixels from the press (860 across, 440 down), so a threshold of
    // 1000 rules out a drag. The missing click is then due only to the release landing off the
    // element, which still gets its "up".
    events->dragThreshold = 1000;
    UiTestRecorder* target = Target(MakeCanvas(), {0, 0});
    events->Press(2, {960, 540});
    events->Release(2, {100, 100});
    EXPECT_EQ(target->events, (Events{"down", "up"}));
}

}  // namespace
}  // namespace folio
