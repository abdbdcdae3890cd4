// The dialog box and its monologues on real frames: letters typed out and sentences held at
// their waits, a monologue replaced mid-sentence, onlyOnce, empty sentences and lists, and the
// font size kept to the same share of the screen.

#include "tutorial/DialogCanvasController.h"
#include "tutorial/Monologue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

// Plays monologues through a dialog box built in code and checks, on frames of a hundredth of a
// second, what the label shows and when completion is reported. DialogPage owns the engine, the
// log capture and the box, makes the monologues and moves game time on. Apart from the font test,
// a test starts a monologue, runs to a moment between two expected changes, then reads the label
// and a counter raised by the completion callback.
constexpr float k_Dt = 0.01f;

// The engine is the first member, so it exists before the constructor body makes objects and is
// destroyed last. The log capture is also in place before the body runs, so messages logged while
// the box is set up can be searched later.
struct DialogPage {
    Engine engine;
    testsupport::LogCapture log;
    DialogCanvasController* dialog = nullptr;
    Text* text = nullptr;

    DialogPage() {
        GameObject* canvas = GameObject::Create("DialogCanvas");
        // Inactive while it is put together, so the label is already a child of the canvas when
        // the controller is switched on.
        canvas->SetActive(false);
        canvas->AddComponent<Canvas>();
        GameObject* label = GameObject::Create("Text", canvas->transform());
        text = label->AddComponent<Text>();
        text->SetEnabled(false);
        dialog = canvas->AddComponent<DialogCanvasController>();
        canvas->SetActive(true);
    }
    // The listener keeps the caller's pointer, so the counter must outlive every frame in which
    // the monologue could still complete.
    Monologue* MakeMonologue(std::vector<std::string> sentences, int* completions, bool onlyOnce = true) {
        GameObject* go = GameObject::Create("Monologue");
        auto* m = go->AddComponent<Monologue>();
        m->sentences = std::move(sentences);
        m->onlyOnce = onlyOnce;
        m->OnCompleteCallback.AddListener([completions] { ++*completions; });
        return m;
    }
    // Runs frames for `seconds` of game time.
    void Seconds(float seconds) {
        // The half rounds to the nearest frame: a difference such as 0.06f - 0.02f may divide to
        // just under 4, and plain truncation would then run 3 frames.
        for (int i = 0; i < static_cast<int>(seconds / k_Dt + 0.5f); ++i) engine.RunFrame(k_Dt);
    }
};

TEST(Dialog, LettersAppearOneAWaitApartThenTheSentenceIsHeld) {
    DialogPage page;
    int done = 0;
    page.MakeMonologue({"abc", "de"}, &done)->PlayMonologue();
    EXPECT_TRUE(page.text->enabled());
    EXPECT_EQ(page.text->text, "abc");
    // 0.04 s a letter: 0, 1, 2 letters, then all three and a hold of 1 s.
    struct Step {
        float at;
        int visible;
    };
    float now = 0;
    // Letters are due at 0.04, 0.08 and 0.12 s and the hold ends at 1.12 s, so each check stands
    // two frames clear of a change.
    for (const Step s : {Step{0.02f, 0}, Step{0.06f, 1}, Step{0.10f, 2}, Step{0.14f, 3}, Step{1.10f, 3}}) {
        page.Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(page.text->maxVisibleCharacters, s.visible) << s.at;
        EXPECT_EQ(page.text->text, "abc") << s.at;
    }
    page.Seconds(0.04f);  // 1.14: the second sentence begins
    EXPECT_EQ(page.text->text, "de");
    EXPECT_EQ(done, 0);
    // "de" begins at 1.12 s, takes 0.08 s to type and is held for 1 s, so it ends at 2.20 s; this
    // runs to 2.24 s.
    page.Seconds(0.08f + 1.0f + 0.02f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(page.text->text, "de") << "the text stays after the end";
}

TEST(Dialog, EmptySentencesAndEmptyLists) {
    {
        DialogPage page;
        int done = 0;
        page.MakeMonologue({""}, &done)->PlayMonologue();
        page.Seconds(0.5f);
        EXPECT_EQ(page.text->maxVisibleCharacters, 0);
        EXPECT_EQ(done, 0);
        page.Seconds(0.52f);
        EXPECT_EQ(done, 1) << "an empty sentence is held like any other";
    }
    {
        DialogPage page;
        page.text->text = "before";
        int done = 0;
        // No frame is run before the checks, so completion has to come from inside this call.
        page.MakeMonologue({}, &done)->PlayMonologue();
        EXPECT_EQ(done, 1) << "nothing to say completes at once";
        EXPECT_TRUE(page.text->enabled());
        EXPECT_EQ(page.text->text, "before");
    }
}

TEST(Dialog, ASecondMonologueReplacesTheFirstWhichNeverCompletes) {
    DialogPage page;
    int first = 0, second = 0;
    page.MakeMonologue({"first sentence"}, &first)->PlayMonologue();
    page.Seconds(0.1f);
    page.MakeMonologue({"xy"}, &second)->PlayMonologue();
    EXPECT_EQ(page.text->text, "xy");
    EXPECT_EQ(page.text->maxVisibleCharacters, 0) << "from its first character";
    // Long enough for both: "xy" needs 1.08 s, and the 14 characters of the first would have
    // needed 1.56 s, so a first monologue still running would be counted.
    page.Seconds(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Dialog, OnlyOnceMonologuesPlayAtTheirFirstStart) {
    for (const bool onlyOnce : {true, false}) {
        DialogPage page;
        int done = 0;
        Monologue* m = page.MakeMonologue({"a"}, &done, onlyOnce);
        m->PlayMonologue();
        page.Seconds(0.5f);
        m->PlayMonologue();  // mid-hold: a replay starts over, onlyOnce ignores it
        // Now at 1.2 s. The first play ends at 1.04 s, a replay begun at 0.5 s only at 1.54 s.
        page.Seconds(0.7f);  // past the first play's end, before a replay's
        EXPECT_EQ(done, onlyOnce ? 1 : 0) << onlyOnce;
        page.Seconds(0.5f);
        EXPECT_EQ(done, 1) << onlyOnce;
        EXPECT_EQ(page.text->text, "a");
    }
}

TEST(Dialog, AMonologueStartsItselfAfterItsDelay) {
    DialogPage page;
    int done = 0;
    Monologue* m = page.MakeMonologue({"hi"}, &done);
    m->autoStart = true;
    m->startDelay = 0.5f;
    // The component was added to an active object before autoStart was set; switching the object
    // off and on enables it again with the new values.
    m->gameObject()->SetActive(false);
    m->gameObject()->SetActive(true);
    page.Seconds(0.45f);
    EXPECT_FALSE(m->played);
    page.Seconds(0.1f);
    EXPECT_TRUE(m->played);
    EXPECT_EQ(page.text->text, "hi");
}

TEST(Dialog, TheFontKeepsItsShareOfTheScreenHeight) {
    // Set before the page is built, because the font size is worked out and logged during its
    // construction: 61 / 1080 * 720 = 40.6667.
    Screen::SetSize(1280, 720);
    DialogPage page;
    EXPECT_TRUE(page.log.Mentions("Dialog canvas is using font size of 40.6667"));
    // Drawn at 61/1080 of the screen height, whatever the canvas scale.
    EXPECT_NEAR(page.text->fontSize * Canvas::ScaleOf(*page.text->gameObject()), 61.0f / 1080 * 720, 1e-3);
}

}  // namespace
}  // namespace folio
