/*
 * Steps a three-state animator and checks the order in which enter, transition, update and exit
 * callbacks reach a component bound to its states. Initialise links the behaviour on each state to
 * one Journal; each callback then appends a line made of state and event, and Of picks out the
 * lines of a single state. The triggers Go and Next lead from A to B and from B to C, each over
 * 0.05 s. Steps are 0.02 s, so a transition spans three of them, which the expected lists count
 * on.
 */
#include "foundation/SceneLinkedSMB.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

struct Journal : Component {
    std::vector<std::string> lines;
};

// Writes every fine-grained callback of its state into the bound journal.
class JournalSMB : public SceneLinkedSMB<Journal> {
    // Uses the bound journal without a null check, and so relies on the base class passing on no
    // callback once the journal is gone; the last test holds it to that.
    void Note(const AnimatorStateInfo& info, const char* what) {
        m_LinkedBehaviour->lines.push_back(std::string(info.name) + ":" + what);
    }
    void OnStart(Animator&) override { started = true; }
    void OnSLStateEnter(Animator&, const AnimatorStateInfo& i, int) override { Note(i, "Enter"); }
    void OnSLTransitionToStateUpdate(Animator&, const AnimatorStateInfo& i, int) override { Note(i, "To"); }
    void OnSLStatePostEnter(Animator&, const AnimatorStateInfo& i, int) override { Note(i, "PostEnter"); }
    void OnSLStateNoTransitionUpdate(Animator&, const AnimatorStateInfo& i, int) override { Note(i, "Update"); }
    void OnSLStatePreExit(Animator&, const AnimatorStateInfo& i, int) override { Note(i, "PreExit"); }
    void OnSLTransitionFromStateUpdate(Animator&, const AnimatorStateInfo& i, int) override { Note(i, "From"); }
    void OnSLStateExit(Animator&, const AnimatorStateInfo& i, int) override { Note(i, "Exit"); }

public:
    bool started = false;
};
// The controller text names this class as a string, which needs the registration to be resolved.
FOLIO_REGISTER_BEHAVIOUR(JournalSMB);

constexpr const char* k_Controller = R"({
  "parameters": [ {"name": "Go", "type": "trigger"}, {"name": "Next", "type": "trigger"} ],
  "layers": [ {"name": "Base", "states": [
    {"name": "A", "behaviours": ["JournalSMB"],
     "transitions": [ {"to": "B", "duration": 0.05, "conditions": [ {"parameter": "Go", "mode": "If"} ]} ]},
    {"name": "B", "behaviours": ["JournalSMB"],
     "transitions": [ {"to": "C", "duration": 0.05, "conditions": [ {"parameter": "Next", "mode": "If"} ]} ]},
    {"name": "C", "behaviours": ["JournalSMB"]} ]} ]
})";

struct Figure {
    Engine engine;
    GameObject* go = GameObject::Create("Figure");
    Journal* journal = go->AddComponent<Journal>();
    Animator* animator = go->AddComponent<Animator>();

    Figure() {
        // The behaviours come with the controller, so it has to be set before Initialise can bind
        // them.
        animator->SetController(AnimatorController::FromText("Journal", k_Controller, "test controller"));
        SceneLinkedSMB<Journal>::Initialise(*animator, journal);
    }
    // Updates the animator directly instead of running engine frames, so a test knows exactly how
    // many updates each state saw.
    void Step(int n) {
        for (int i = 0; i < n; ++i) animator->Update(0.02f);
    }
    std::vector<std::string> Of(const std::string& state) const {
        std::vector<std::string> out;
        for (const auto& l : journal->lines)
            if (l.rfind(state + ":", 0) == 0) out.push_back(l.substr(state.size() + 1));
        return out;
    }
};

TEST(SceneLinkedSMB, InitialiseBindsEveryCallbackOfTheAnimator) {
    Figure f;
    const auto smbs = f.animator->GetBehaviours<JournalSMB>();
    ASSERT_EQ(smbs.size(), 3u);
    for (auto* s : smbs) {
        EXPECT_TRUE(s->started);
        EXPECT_EQ(s->linkedBehaviour(), f.journal);
    }
}

TEST(SceneLinkedSMB, VisitRunsPostEnterThenUpdatesThenPreExit) {
    Figure f;
    f.Step(3);
    f.animator->SetTrigger("Go");
    f.Step(5);
    // The first three steps give A its post-enter and two updates. Go then starts the transition,
    // whose three steps are the three From lines, with the pre-exit ahead of the first. The two
    // steps left of the five give B its post-enter and one update.
    const std::vector<std::string> a = {"Enter", "PostEnter", "Update", "Update", "PreExit",
                                        "From",  "From",      "From",   "Exit"};
    EXPECT_EQ(f.Of("A"), a);
    // B hears the transition into it, then its post-enter, and its no-transition updates
    // only from the update after that.
    const std::vector<std::string> b = {"Enter", "To", "To", "To", "PostEnter", "Update"};
    EXPECT_EQ(f.Of("B"), b);
}

TEST(SceneLinkedSMB, StateLeftStraightAfterItsTransitionNeverRunsItsOwnUpdates) {
    Figure f;
    f.Step(1);
    f.animator->SetTrigger("Go");
    // Next is set before B is entered and stays set until B can use it. B is then left as soon as
    // the transition into it ends, without an update outside a transition, so it gets no
    // post-enter and no pre-exit either.
    f.animator->SetTrigger("Next");
    f.Step(10);
    for (const auto& what : f.Of("B")) {
        EXPECT_NE(what, "PostEnter");
        EXPECT_NE(what, "Update");
        EXPECT_NE(what, "PreExit");
    }
    EXPECT_EQ(f.Of("B").back(), "Exit");
    EXPECT_EQ(f.Of("C").front(), "Enter");
}

TEST(SceneLinkedSMB, NoUpdatesWhileTheObjectIsInactive) {
    Figure f;
    f.Step(2);
    const size_t before = f.journal->lines.size();
    f.go->SetActive(false);
    f.Step(3);  // the animator itself refuses to run while inactive
    EXPECT_EQ(f.journal->lines.size(), before);
}

TEST(SceneLinkedSMB, NothingIsPassedOnOnceTheBoundBehaviourIsGone) {
    Figure f;
    f.Step(2);
    Object::Destroy(f.journal);
    f.engine.RunFrame(0.02f);  // destroyed at the end of the frame
    for (auto* s : f.animator->GetBehaviours<JournalSMB>()) EXPECT_EQ(s->linkedBehaviour(), nullptr);
    // The states have to keep changing without the journal: a callback passed on here would write
    // through a null pointer.
    f.animator->SetTrigger("Go");
    f.Step(5);  // through A's exit and B's entry, with nobody to write to
    EXPECT_TRUE(f.animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

}  // namespace
}  // namespace folio
