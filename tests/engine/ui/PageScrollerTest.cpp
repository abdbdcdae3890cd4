// The snapping page scroller: swipes past a fraction of a page change page, short ones spring
// back, stepping clamps to the pages, and the content slides onto its page.

#include "UiTestSupport.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/PageScroller.h"

namespace folio {
namespace {

class PageScrollerTest : public uitest::UiFixture {
protected:
    // The view has zero size but anchors at 0 and 1, so it fills the canvas. Its pages are as wide
    // as the canvas and sit 1920 apart, so page i is centred when the content is at x = -1920 * i.
    void SetUp() override {
        Canvas* canvas = MakeCanvas();
        RectTransform* view = Element("View", canvas, {0, 0}, {0, 0});
        view->anchorMin = {0, 0};
        view->anchorMax = {1, 1};
        view->gameObject()->AddComponent<Image>();
        RectTransform* content = Element("Content", view, {0, 0}, {0, 0});
        for (int i = 0; i < 3; ++i) Element("Page", content, {1920.0f * i, 0}, {1920, 1080});
        scroller = view->gameObject()->AddComponent<PageScroller>();
        scroller->content = content;
        scroller->onPageChanged.AddListener([this](int page) { changes.push_back(page); });
    }
    // Half the distance is covered by a move before the release, so the scroller sees a drag and
    // not just two distant points. A negative `dx` pulls the content left, towards the next page.
    void Swipe(float dx) {
        events->Press(3, {1000, 500});
        events->Move(3, {1000 + dx / 2, 500});
        events->Release(3, {1000 + dx, 500});
    }

    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    PageScroller* scroller = nullptr;
    std::vector<int> changes;
};

TEST_F(PageScrollerTest, SwipesPastTheFractionTurnThePage) {
    Swipe(-300);
    EXPECT_EQ(scroller->page(), 0);
    Swipe(-500);
    EXPECT_EQ(scroller->page(), 1);
    Swipe(500);
    EXPECT_EQ(scroller->page(), 0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

// `Previous` on page 0 and the third `Next` on page 2 are both clamped, and neither notifies the
// listener.
TEST_F(PageScrollerTest, SteppingStaysWithinThePages) {
    scroller->Previous();
    scroller->Next();
    scroller->Next();
    scroller->Next();
    EXPECT_EQ(scroller->page(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(PageScrollerTest, TheContentSlidesOntoItsPage) {
    scroller->Next();
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(scroller->content->anchoredPosition.x, -1920);
    scroller->SetPageImmediate(0);
    EXPECT_FLOAT_EQ(scroller->content->anchoredPosition.x, 0);
}

}  // namespace
}  // namespace folio
