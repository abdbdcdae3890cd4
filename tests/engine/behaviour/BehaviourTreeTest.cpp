// The node semantics the game's trees rely on, tick by tick. Leaves write what they did into a
// trace; each case lists the trace of every tick.

#include "engine/behaviour/BehaviourTree.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace folio::bt {
namespace {

// Continues `ticks` times, then succeeds (and starts over).
class Hold : public Node {
public:
    // The trace is borrowed, so the string must be alive whenever the node is ticked.
    Hold(std::string* trace, std::string name, int ticks) : m_trace(trace), m_name(std::move(name)), m_ticks(ticks) {}
    NodeState Tick() override {
        *m_trace += m_name + " ";
        // Counting comes before the comparison: with 2 ticks the results are Continue, Continue,
        // Success, and with 0 the first tick already succeeds.
        if (++m_seen <= m_ticks) return NodeState::Continue;
        // Without this reset, a second run of the same node would succeed at once instead of
        // holding again.
        m_seen = 0;
        return NodeState::Success;
    }

private:
    std::string* m_trace;
    std::string m_name;
    int m_ticks;
    int m_seen = 0;
};

// Fails on every tick and keeps no state; the "!" sets a failure apart from a finished leaf in the
// trace.
class Fail : public Node {
public:
    Fail(std::string* trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
    NodeState Tick() override {
        *m_trace += m_name + "! ";
        return NodeState::Failure;
    }

private:
    std::string* m_trace;
    std::string m_name;
};

// The nodes hold pointers to this object or to its trace, so a Tree has to stay where it was built
// for as long as its root is ticked.
struct Tree {
    Root root;
    std::string trace;
    bool flag = true;  // read by the conditions that ask for it

    Call& Leaf(Composite& parent, const std::string& name) {
        // The name is captured by copy because callers pass literals, whose temporary string is
        // gone before the first tick.
        return parent.Add<Call>([this, name] { trace += name + " "; });
    }
    // A branch whose condition is `flag` (or its negation), noting each evaluation as "?name".
    ConditionalBranch& Branch(Composite& parent, const std::string& name, bool when = true) {
        // The flag is read when the condition is evaluated, not when the tree is built, so
        // beforeTick can change the outcome between ticks. The trace is written before the result
        // is known, so a condition that fails leaves its "?name" too.
        return parent.Add<ConditionalBranch>([this, name, when] {
            trace += "?" + name + " ";
            return flag == when;
        });
    }
};

struct TreeCase {
    const char* name;
    // Runs once per case; the nodes then keep their progress from tick to tick, which is what the
    // later traces depend on.
    std::function<void(Tree&)> build;
    // Runs before each tick (index from 0), to change the conditions mid-run.
    std::function<void(Tree&, int)> beforeTick;
    // Its length also sets how many ticks the case runs. Every entry ends in a space, since each
    // node writes one after its name.
    std::vector<std::string> ticks;  // the trace of each tick
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class NodeSemantics : public ::testing::TestWithParam<TreeCase> {};

TEST_P(NodeSemantics, EachTickDoesWhatTheNodesSay) {
    const TreeCase& c = GetParam();
    Tree tree;
    c.build(tree);
    for (size_t i = 0; i < c.ticks.size(); ++i) {
        // Cases that need no change pass {}, and calling an empty std::function would throw.
        if (c.beforeTick) c.beforeTick(tree, static_cast<int>(i));
        // Cleared before each tick, so a trace shows only that tick's work and a mismatch points
        // to the tick that caused it.
        tree.trace.clear();
        tree.root.Tick();
        EXPECT_EQ(tree.trace, c.ticks[i]) << "tick " << i;
    }
}

// The generator at the end turns each case's name into part of the test's name, so names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BehaviourTree, NodeSemantics,
                         ::testing::Values(TreeCase{"RootRunsFinishedChildrenInOneTickAndStartsOverOnTheNext",
                                                    [](Tree& t) {
                                                        // Both leaves finish at once, so one tick runs
                                                        // through the whole root, and the next tick begins
                                                        // again at "a".
                                                        t.Leaf(t.root, "a");
                                                        t.Leaf(t.root, "b");
                                                    },
                                                    {},
                                                    {"a b ", "a b "}},
                                           TreeCase{"RootTicksAContinuingChildAgainOnTheNextTick",
                                                    [](Tree& t) {
                                                        t.Leaf(t.root, "a");
                                                        // "w" continues on ticks 0 and 1, and "a" is not run
                                                        // again meanwhile. On tick 2 it succeeds and "b"
                                                        // follows in that same tick; tick 3 starts over.
                                                        t.root.Add<Hold>(&t.trace, "w", 2);
                                                        t.Leaf(t.root, "b");
                                                    },
                                                    {},
                                                    {"a w ", "w ", "w b ", "a w "}},
                                           TreeCase{"ABranchFinishesOneChildPerTickAndEvaluatesItsConditionOnce",
                                                    [](Tree& t) {
                                                        // The condition and the first child share tick 0,
                                                        // then each tick runs one child. Five children take
                                                        // five ticks, and "?c" shows up again only on the
                                                        // sixth, when a new run begins.
                                                        ConditionalBranch& b = t.Branch(t.root, "c");
                                                        for (const char* n : {"1", "2", "3", "4", "5"}) t.Leaf(b, n);
                                                    },
                                                    {},
                                                    {"?c 1 ", "2 ", "3 ", "4 ", "5 ", "?c 1 "}},
                                           TreeCase{"AFalseConditionFailsAtOnceAndTheRootMovesOnInTheSameTick",
                                                    [](Tree& t) {
                                                        // With the flag false, "has" fails without running
                                                        // "shoot", and the root tries "none" in the same
                                                        // tick. Its negated condition holds, so "scan" runs.
                                                        t.Leaf(t.Branch(t.root, "has", true), "shoot");
                                                        t.Leaf(t.Branch(t.root, "none", false), "scan");
                                                    },
                                                    [](Tree& t, int) { t.flag = false; },
                                                    {"?has ?none scan ", "?has ?none scan "}},
                                           TreeCase{"AConditionThatTurnsFalseMidwayDoesNotStopTheRunningBranch",
                                                    [](Tree& t) {
                                                        // The flag is true only for tick 0. Children 2 and 3
                                                        // still run because the condition is not read again
                                                        // mid-run; tick 3 starts a new run, reads false and
                                                        // fails with no child run.
                                                        ConditionalBranch& b = t.Branch(t.root, "c");
                                                        t.Leaf(b, "1");
                                                        t.Leaf(b, "2");
                                                        t.Leaf(b, "3");
                                                    },
                                                    [](Tree& t, int tick) { t.flag = tick == 0; },
                                                    {"?c 1 ", "2 ", "3 ", "?c ", "?c "}},
                                           TreeCase{"ABranchWaitsOnAContinuingChildAndFinishesBeforeTheNextBranch",
                                                    [](Tree& t) {
                                                        // The flag stays true, so "none" always fails and
                                                        // "scan" never runs. "wait" holds the branch on tick
                                                        // 1; when it succeeds on tick 2 the branch is
                                                        // finished, and the root evaluates "none" within
                                                        // that tick.
                                                        ConditionalBranch& b = t.Branch(t.root, "has", true);
                                                        t.Leaf(b, "1");
                                                        b.Add<Hold>(&t.trace, "wait", 1);
                                                        t.Leaf(t.Branch(t.root, "none", false), "scan");
                                                    },
                                                    {},
                                                    {"?has 1 ", "wait ", "wait ?none ", "?has 1 "}},
                                           TreeCase{"AFailingChildFailsItsBranchAndTheNextRunStartsAtItsCondition",
                                                    [](Tree& t) {
                                                        // On tick 1 "x" fails, so the branch gives up and
                                                        // "3" never runs, yet the root goes on to "after" in
                                                        // the same tick. Tick 2 enters the branch from its
                                                        // condition, not from the child that failed.
                                                        ConditionalBranch& b = t.Branch(t.root, "c");
                                                        t.Leaf(b, "1");
                                                        b.Add<Fail>(&t.trace, "x");
                                                        t.Leaf(b, "3");
                                                        t.Leaf(t.root, "after");
                                                    },
                                                    {},
                                                    {"?c 1 ", "x! after ", "?c 1 "}}),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// The animator nodes against a real animator run by engine frames: "Shoot" leads from "Idle"
// into "Attack", which returns to "Idle" when its half-second clip ends.
constexpr const char* k_Shooter = R"json({
  "parameters": [ {"name": "Shoot", "type": "trigger"} ],
  "clips": [ {"name": "Idle", "frames": ["a"], "frameRate": 1},
             {"name": "Attack", "frames": ["a"], "frameRate": 2} ],
  "layers": [ {"name": "Base", "states": [
    {"name": "Idle", "clip": "Idle",
     "transitions": [ {"to": "Attack", "duration": 0, "conditions": [ {"parameter": "Shoot", "mode": "If"} ]} ]},
    {"name": "Attack", "clip": "Attack", "loop": false,
     "transitions": [ {"to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1} ]} ]} ]
})json";

TEST(BehaviourTreeAnimator, ATriggerNodeLeadsTheAnimatorIntoTheStateItsWaitNodeWaitsFor) {
    Engine engine;
    GameObject* go = GameObject::Create("Spitter");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromText("Shooter", k_Shooter, "shooter.json"));

    Root root;
    int waits = 0;
    // Order matters: the trigger has to be set before the wait, or the root would stay on the wait
    // with nothing to move the animator.
    root.Add<Trigger>(animator, "Shoot");
    root.Add<WaitForAnimatorState>(animator, "Attack");
    root.Add<Call>([&] { ++waits; });

    engine.RunFrame(1.0f / 60);
    // This tick sets the trigger and moves on to the wait, but the animator changes state only
    // when a frame runs, so the wait continues.
    EXPECT_EQ(root.Tick(), NodeState::Continue) << "the animator has not yet seen the trigger";
    // Index 1 is the wait node, counting from 0, so the next tick resumes there and does not set
    // the trigger a second time.
    EXPECT_EQ(root.nextChild(), 1u);
    engine.RunFrame(1.0f / 60);
    ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Attack");
    // The wait succeeds and the Call runs in this same tick, which finishes the root.
    EXPECT_EQ(root.Tick(), NodeState::Success);
    EXPECT_EQ(waits, 1);

    // Back in "Idle", a wait alone holds until the next visit to "Attack".
    for (int i = 0; i < 40; ++i) engine.RunFrame(1.0f / 60);
    // The 40 frames cover about 0.67 s, more than Attack's one frame at 2 per second (0.5 s), so
    // its exit transition has been taken.
    ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    // Ticked directly, without a root. The name here is the layer and the state joined by a dot,
    // where the earlier node used the state alone.
    WaitForAnimatorState wait(animator, "Base.Attack");
    EXPECT_EQ(wait.Tick(), NodeState::Continue);
    animator->SetTrigger("Shoot");
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(wait.Tick(), NodeState::Success) << "the full path names the state too";

    // Built while the animator still exists, so the checks below cover a node whose animator goes
    // away later.
    Trigger orphan(animator, "Shoot");
    Object::Destroy(go);
    // A frame runs after Destroy so that the object is gone by the time the nodes are ticked.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(wait.Tick(), NodeState::Failure) << "an animator that is gone never reaches a state";
    // Unlike the wait, a trigger with no animator left still succeeds, so it would not fail the
    // branch that holds it.
    EXPECT_EQ(orphan.Tick(), NodeState::Success);
}

}  // namespace
}  // namespace folio::bt
