/*
 * Drives an Animator through small controllers and checks states, transitions, parameters, events,
 * curves and callbacks after chosen time steps. The AnimatorTest fixture puts a probe and an
 * animator on one object and calls Update itself; AnimationSystemTest runs engine frames instead,
 * where update modes, delayed destruction and enabling come into play. The asset's events and
 * curves end in AnimTestProbe, its state callbacks in AnimTestRecorder, which writes to the
 * fixture's log. Both are found through names in the JSON, so registrations and text must agree.
 * At speed 1 a step of 0.25 s moves a state's normalized time by 0.25.
 */
#include "AnimationTestSupport.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace folio {
namespace {

using animtest::k_ExampleController;
using animtest::LogCapture;

// Receives the example clips' events and curves.
class AnimTestProbe : public Component {
    FOLIO_TYPE(AnimTestProbe)

public:
    // Called through the registered operation when the Run clip passes 0.5, with the 2.5 given in
    // the asset. The number of entries in steps is thus the number of firings.
    void OnStep(float stride) {
        steps.push_back(stride);
        if (heard) heard->push_back(tag);
    }
    std::vector<float> steps;
    // Written by the curve of the Glow clip, which runs from 0 at time 0 to 10 at time 1.
    float glow = 0;
    std::string tag;
    std::vector<std::string>* heard = nullptr;  // gets `tag` on every step
};

// A component with no operations at all.
class AnimTestQuiet : public Component {};

// These strings are what the example controller's "operation" and "field" entries refer to.
// Renaming one here without the asset leaves the event without a receiver or the curve without a
// target.
FOLIO_REGISTER(AnimTestProbe) {
    type.Field("glow", &AnimTestProbe::glow);
    type.Operation("OnStep", &AnimTestProbe::OnStep);
}

// Writes "enter Idle", "update Idle (Idle->Run)", ... with the transition seen from inside the
// callback, prefixed by the "tag" setting from the asset.
class AnimTestRecorder : public StateMachineBehaviour {
public:
    // An absent tag gives an empty string. A tag of another kind, such as the number 5, makes
    // value() throw, and the test on settings of the wrong kind depends on that.
    void Configure(const nlohmann::json& settings) override { tag = settings.value("tag", ""); }
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Record(a, "enter", info, layer);
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& info, int layer) override {
        Record(a, "update", info, layer);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& info, int layer) override { Record(a, "exit", info, layer); }

    std::string tag;
    // Null until a test sets it; a recorder without a log stays silent, as those of a second
    // animator do.
    std::vector<std::string>* log = nullptr;

private:
    void Record(Animator& a, const char* what, const AnimatorStateInfo& info, int layer) {
        std::string line = (tag.empty() ? "" : tag + ": ") + what + " " + std::string(info.name);
        // Asks the animator and not the info argument, so the line shows what other code would see
        // if it queried the animator during this callback.
        if (a.IsInTransition(layer))
            line += " (" + std::string(a.GetCurrentAnimatorStateInfo(layer).name) + "->" +
                    std::string(a.GetNextAnimatorStateInfo(layer).name) + ")";
        if (log) log->push_back(line);
    }
};
// Lets the asset name this class under "behaviours". Without it the example controller would load
// with a warning and lack its recorders.
FOLIO_REGISTER_BEHAVIOUR(AnimTestRecorder);

// Gives each test a new engine with one object, "Juno", that carries a probe and an animator
// playing the example controller. No time has passed when the test body starts.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        m_go = GameObject::Create("Juno");
        m_probe = m_go->AddComponent<AnimTestProbe>();
        m_animator = m_go->AddComponent<Animator>();
        m_animator->SetController(m_controller);
        // The recorders exist once the controller is set. Connecting them now loses nothing,
        // because "enter Idle" is reported by the first update and not by SetController.
        for (AnimTestRecorder* r : m_animator->GetBehaviours<AnimTestRecorder>()) r->log = &m_log;
    }

    // Calls Update directly, past the engine's loop, so neither the clock nor the update mode has
    // a say in how far the animator moves.
    void Step(int count = 1, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) m_animator->Update(dt);
    }
    // During a timed transition this is still the state being left; the destination is the "next"
    // state until the transition ends.
    std::string Current() const { return std::string(m_animator->GetCurrentAnimatorStateInfo(0).name); }
    // Normalized time, not seconds. It is not wrapped: a looping state halfway through its second
    // round reads 1.5.
    float Time() const { return m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    LogCapture m_logs;
    // Declared before the engine, so it is destroyed later and recorders that live in the engine's
    // objects do not outlast the log they point to.
    std::vector<std::string> m_log;  // written by the recorders of m_animator
    Engine m_engine;
    // Built after m_logs, so anything the parser complains about lands there; the first test
    // relies on that to show that the example text loads without a message.
    std::shared_ptr<const AnimatorController> m_controller =
        AnimatorController::FromText("Example", k_ExampleController, "example.json");
    GameObject* m_go = nullptr;
    AnimTestProbe* m_probe = nullptr;
    Animator* m_animator = nullptr;
};

// A state answers to its short name and to its path with the layer in front, while the hash is
// that of the full path. The sprite is already set before the first update.
TEST_F(AnimatorTest, ExampleControllerStartsInItsDefaultState) {
    ASSERT_NE(m_animator->controller(), nullptr);
    const AnimatorStateInfo info = m_animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("NoWeapon.Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("NoWeapon.Idle"));
    EXPECT_EQ(m_animator->GetLayerIndex("NoWeapon"), 0);
    EXPECT_EQ(m_animator->currentSpriteFrame(), "idle_0");
    EXPECT_TRUE(m_logs.warnings.empty());
    EXPECT_TRUE(m_logs.errors.empty());
}

struct ConditionCase {
    const char* parameterType;
    const char* mode;
    float threshold;
    // Sets the parameter P on a new animator just before its one update; the last trigger case
    // leaves it untouched.
    std::function<void(Animator&)> set;
    bool fires;
};

// Greater and Less are strict, which the cases with equal values show: 0.5 is not greater than
// 0.5, and 2 is not less than 2. The threshold of 0 given for If and IfNot plays no part in the
// result.
TEST(AnimatorConditionTest, EachModeComparesItsParameter) {
    const std::vector<ConditionCase> cases = {
        {"float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
        {"float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"float", "Less", 0.5f, [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
        {"int", "Greater", 2, [](Animator& a) { a.SetInt("P", 3); }, true},
        {"int", "Less", 2, [](Animator& a) { a.SetInt("P", 2); }, false},
        {"int", "Equals", 3, [](Animator& a) { a.SetInt("P", 3); }, true},
        {"int", "Equals", 3, [](Animator& a) { a.SetInt("P", 4); }, false},
        {"int", "NotEqual", 3, [](Animator& a) { a.SetInt("P", 3); }, false},
        {"bool", "If", 0, [](Animator& a) { a.SetBool("P", true); }, true},
        {"bool", "IfNot", 0, [](Animator& a) { a.SetBool("P", true); }, false},
        {"trigger", "If", 0, [](Animator& a) { a.SetTrigger("P"); }, true},
        {"trigger", "If", 0, [](Animator&) {}, false},
    };
    LogCapture logs;
    Engine engine;
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(std::string(c.parameterType) + " " + c.mode + " " + std::to_string(c.threshold));
        // Two states, A and B, with one condition between them. std::to_string writes 3 as
        // 3.000000, so an int parameter is also compared with a threshold written as a fraction
        // here.
        const std::string text = R"({"parameters": [{"name": "P", "type": ")" + std::string(c.parameterType) +
                                 R"("}], "layers": [{"name": "Base", "states": [
                {"name": "A", "transitions": [{"to": "B", "conditions": [
                    {"parameter": "P", "mode": ")" +
                                 c.mode + R"(", "threshold": )" + std::to_string(c.threshold) +
                                 R"(}]}]},
                {"name": "B"}]}]})";
        auto* animator = GameObject::Create("Figure")->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromText("Condition", text, "condition.json"));
        ASSERT_NE(animator->controller(), nullptr);
        c.set(*animator);
        // The transition has no duration, so a condition that holds makes B the current state
        // within this one update, with no phase between the two.
        animator->Update(0.1f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("B"), c.fires);
    }
    EXPECT_TRUE(logs.errors.empty());
}

// Both layers wait for the same trigger. If the first transition to fire cleared it at once, Arms
// would stay in A; it must last until both layers have been looked at and be cleared by the end of
// the update.
TEST(AnimatorLayersTest, OneTriggerMovesEveryLayerThatWaitsForIt) {
    LogCapture logs;
    Engine engine;
    const char* text = R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [
        {"name": "Body", "states": [{"name": "A", "transitions": [{"to": "B",
            "conditions": [{"parameter": "Go", "mode": "If"}]}]}, {"name": "B"}]},
        {"name": "Arms", "states": [{"name": "A", "transitions": [{"to": "B",
            "conditions": [{"parameter": "Go", "mode": "If"}]}]}, {"name": "B"}]}]})";
    auto* animator = GameObject::Create("Figure")->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromText("Layers", text, "layers.json"));
    animator->SetTrigger("Go");
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPath, "Body.B");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).fullPath, "Arms.B");
    EXPECT_FALSE(animator->GetBool("Go"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionConsumesIt) {
    // Run leaves for Idle when Speed is below 0.1, so tests that want to stay in Run raise Speed
    // first.
    m_animator->SetFloat("Speed", 1);
    m_animator->Play("Run");
    m_animator->SetTrigger("Jump");
    Step();
    EXPECT_EQ(Current(), "Run");  // Run has no use for Jump: it stays set
    EXPECT_TRUE(m_animator->GetBool("Jump"));

    m_animator->SetFloat("Speed", 0);
    // One transition per update: this step goes from Run to Idle although Jump is already set, and
    // the waiting trigger is taken by the next step.
    Step();
    EXPECT_EQ(Current(), "Idle");
    Step();
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(m_animator->GetBool("Jump"));

    m_animator->Play("Idle");
    m_animator->SetTrigger("Jump");
    // A trigger withdrawn before an update has seen it leaves no trace, so Idle stays.
    m_animator->ResetTrigger("Jump");
    Step();
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, FloatConditionStartsATimedTransition) {
    m_animator->SetFloat("Speed", 1);
    Step();
    EXPECT_TRUE(m_animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    Step();  // 0.5 s: the transition's duration
    EXPECT_FALSE(m_animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Run");
    EXPECT_FLOAT_EQ(Time(), 0.5f);  // the destination played during the transition
}

struct ExitTimeCase {
    const char* state;
    // Quarter steps after which the state must still be current; the one after that leaves it.
    int stepsBeforeLeaving;
};

// These states have no clip and still take 1 s for a normalized time of 1. For Jump, four steps
// reach 1.0, but each update looks at the time before it moves on, so only the fifth sees the exit
// time reached.
TEST_F(AnimatorTest, ExitTimeIsJudgedOnTheTimeReachedByThePreviousUpdate) {
    const std::vector<ExitTimeCase> cases = {
        {"Jump", 4},  // exit time 1: reached by the 4th quarter, left in the 5th update
        {"Hurt", 2},  // exit time 0.5
        {"Spin", 2},  // looping, exit time 0.5, its condition already holds
    };
    // Spin's transition also asks for Grounded to be false, and the parameter starts as true. Jump
    // and Hurt do not look at it.
    m_animator->SetBool("Grounded", false);
    for (const ExitTimeCase& c : cases) {
        SCOPED_TRACE(c.state);
        m_animator->Play(c.state);
        Step(c.stepsBeforeLeaving);
        EXPECT_EQ(Current(), c.state);
        Step();
        EXPECT_EQ(Current(), "Idle");
    }
}

// For a looping state the exit time is a moment to be crossed, not a lower limit. At 0.75 the time
// is past 0.5 and the condition holds, yet the state stays until it has passed 1.5.
TEST_F(AnimatorTest, LoopingExitTimeComesRoundOncePerLoop) {
    m_animator->Play("Spin");
    Step(3);  // passes 0.5 while Grounded still holds it back
    m_animator->SetBool("Grounded", false);
    Step(3);  // 0.75 .. 1.5: the next chance is at 1.5
    EXPECT_EQ(Current(), "Spin");
    Step();
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, TransitionEntersAtItsStartAndExitsAtItsEnd) {
    m_animator->SetFloat("Speed", 1);
    Step();
    EXPECT_TRUE(m_animator->IsInTransition(0));
    EXPECT_EQ(m_animator->GetCurrentAnimatorStateInfo(0).fullPath, "NoWeapon.Idle");
    const AnimatorStateInfo next = m_animator->GetNextAnimatorStateInfo(0);
    EXPECT_EQ(next.fullPath, "NoWeapon.Run");
    EXPECT_EQ(next.fullPathHash, Animator::StringToHash("NoWeapon.Run"));
    // The destination advances from the very update that starts the transition, so it already
    // stands a quarter in.
    EXPECT_FLOAT_EQ(next.normalizedTime, 0.25f);
    Step(2);
    EXPECT_FALSE(m_animator->GetNextAnimatorStateInfo(0).valid());

    // The first four lines come from the first update, the next three from the second and the last
    // from the third. "exit Idle" has no transition behind it because the transition is over by
    // the time the callback runs.
    const std::vector<std::string> expected = {
        "enter Idle",
        "legs: enter Run (Idle->Run)",
        "update Idle (Idle->Run)",
        "legs: update Run (Idle->Run)",
        "update Idle (Idle->Run)",
        "legs: update Run (Idle->Run)",
        "exit Idle",
        "legs: update Run",
    };
    EXPECT_EQ(m_log, expected);
}

TEST_F(AnimatorTest, PlayCancelsTheTransitionAndReportsOnTheNextUpdate) {
    m_animator->SetFloat("Speed", 1);
    Step();  // Idle -> Run begins
    // Drops the lines of the first step, so that the list shows only what Play causes.
    m_log.clear();
    m_animator->Play("Run", 0, 0.25f);
    EXPECT_FALSE(m_animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Run");
    EXPECT_TRUE(m_log.empty());
    Step();
    // Run was entered as the destination of the cancelled transition, so it gets an exit of its
    // own after Idle's, and then a new enter although the same state goes on.
    const std::vector<std::string> expected = {"exit Idle", "legs: exit Run", "legs: enter Run", "legs: update Run"};
    EXPECT_EQ(m_log, expected);
}

// The controller is shared, but callbacks keep data such as tag and log, so each animator must
// have its own instances. The list follows the order of states in the asset, which puts Run's at
// index 1.
TEST_F(AnimatorTest, EachAnimatorOwnsItsStateCallbacks) {
    auto* other = GameObject::Create("Clone")->AddComponent<Animator>();
    other->SetController(m_controller);
    const auto mine = m_animator->GetBehaviours<AnimTestRecorder>();
    const auto theirs = other->GetBehaviours<AnimTestRecorder>();
    ASSERT_EQ(mine.size(), 3u);  // Idle's, Run's and Move's
    ASSERT_EQ(theirs.size(), 3u);
    EXPECT_NE(mine[0], theirs[0]);
    EXPECT_EQ(mine[1]->tag, "legs");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnDestination) {
    m_animator->SetFloat("Speed", 1);
    m_animator->Play("Run");
    Step();
    m_animator->SetTrigger("Hurt");
    Step();
    EXPECT_EQ(Current(), "Hurt");
    EXPECT_FLOAT_EQ(Time(), 0.25f);
    // Hurt is already current. A restart would bring the time back to 0.25; instead it goes on to
    // 0.5.
    m_animator->SetTrigger("Hurt");
    Step();
    EXPECT_EQ(Current(), "Hurt");
    EXPECT_FLOAT_EQ(Time(), 0.5f);
    EXPECT_TRUE(m_animator->GetBool("Hurt"));  // not consumed: nothing fired
}

struct PlayCase {
    const char* state;
    // With -1 the layer is found from the path in the name, as in "NoWeapon.Run".
    int layer;
    const char* expected;
    bool warns;
};

TEST_F(AnimatorTest, PlayStartsTheNamedStateAtTheGivenTime) {
    const std::vector<PlayCase> cases = {
        {"Run", 0, "Run", false},
        {"NoWeapon.Run", -1, "Run", false},
        {"Nope", 0, "Idle", true},
        {"Run", 3, "Idle", true},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " on layer " + std::to_string(c.layer));
        // Gives every case the same start, Idle at time 0. When Play refuses a name or a layer,
        // that state and time must remain, hence the expected 0 below.
        m_animator->Play("Idle");
        m_logs.warnings.clear();
        m_animator->Play(c.state, c.layer, 0.5f);
        EXPECT_EQ(Current(), c.expected);
        EXPECT_FLOAT_EQ(Time(), c.warns ? 0.0f : 0.5f);
        EXPECT_EQ(m_logs.warnings.size(), c.warns ? 1u : 0u);
    }
}

TEST_F(AnimatorTest, PlayedStateShowsItsFrameAndFiresAnEventAtItsStartTime) {
    m_animator->SetFloat("Speed", 1);
    m_animator->Play("Run", 0, 0.5f);
    // The frame is right at once, without an update: 0.5 of four frames is index 2. A quarter
    // later, 0.75 gives index 3.
    EXPECT_EQ(m_animator->currentSpriteFrame(), "run_2");
    Step();
    EXPECT_FLOAT_EQ(Time(), 0.75f);
    EXPECT_EQ(m_animator->currentSpriteFrame(), "run_3");
    // An event exactly at the start time counts as passed in the first update, and just once.
    EXPECT_EQ(m_probe->steps, std::vector<float>{2.5f});
}

// One state, three looks: the clip follows the parameter's size from update to update, while the
// state, its time and its callbacks run on as if nothing changed.
TEST_F(AnimatorTest, ClipChosenByAParameterChangesWithinTheState) {
    struct Look {
        float speed;
        const char* clip;
        const char* frame;  // after a quarter more
    };
    // The clip is chosen by the size of Speed, and a threshold must be exceeded: -1 counts as 1
    // and shows Run, 6 is above 5 and shows Door, 0.1 is not above 0.1 and falls back to Idle.
    // Time runs on through the changes, so the last look stands at 1.25, a quarter into the second
    // round, and shows run_1.
    const std::vector<Look> looks = {{0, "Idle", "idle_0"},
                                     {-1, "Run", "run_2"},
                                     {6, "Door", "door_3"},
                                     {0.1f, "Idle", "idle_0"},
                                     {2, "Run", "run_1"}};
    m_animator->Play("Move");
    float time = 0;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.speed);
        m_animator->SetFloat("Speed", look.speed);
        Step();
        time += 0.25f;
        EXPECT_EQ(Current(), "Move");
        EXPECT_FALSE(m_animator->IsInTransition(0));
        EXPECT_FLOAT_EQ(Time(), time);
        EXPECT_EQ(m_animator->GetShownClipName(0), look.clip);
        EXPECT_EQ(m_animator->currentSpriteFrame(), look.frame);
    }
    // One enter and five updates: a change of clip is neither an exit nor an enter.
    const std::vector<std::string> callbacks = {"move: enter Move",  "move: update Move", "move: update Move",
                                                "move: update Move", "move: update Move", "move: update Move"};
    EXPECT_EQ(m_log, callbacks);
    // The event at 0.5 is reached in the second step, the one that shows Run for the first time,
    // so the clip is chosen before the events of that step are judged.
    EXPECT_EQ(m_probe->steps, std::vector<float>{2.5f}) << "the run's step, passed while it was shown";
}

TEST_F(AnimatorTest, NegativeSpeedMultiplierPlaysBackwards) {
    struct Expect {
        float time;
        const char* frame;
    };
    // Each step is 0.125 s at speed -2, so the time falls by 0.25. It goes on below 0, while the
    // picture of this state, which does not loop, stays on its first frame.
    const std::vector<Expect> expected = {
        {0.75f, "door_3"}, {0.5f, "door_2"}, {0.25f, "door_1"}, {0.0f, "door_0"}, {-0.25f, "door_0"}};
    m_animator->SetFloat("Multiplier", -2);
    m_animator->Play("Door", 0, 1.0f);
    for (const Expect& e : expected) {
        Step(1, 0.125f);
        EXPECT_EQ(Current(), "Door");  // its exit time 1 counts only when playing forwards
        EXPECT_FLOAT_EQ(Time(), e.time);
        EXPECT_EQ(m_animator->currentSpriteFrame(), e.frame);
    }
    EXPECT_FLOAT_EQ(m_animator->GetCurrentAnimatorStateInfo(0).speedMultiplier, -2);
}

TEST_F(AnimatorTest, PlaybackSpeedIsAnimatorSpeedTimesStateSpeedTimesMultiplier) {
    struct SpeedCase {
        float animatorSpeed;
        float multiplier;
        float timeAfterStep;  // from 0.5, one step of 0.25 s on a 1 s clip
    };
    // Door sets no speed of its own, so the first row shows its share to be 1. In the last row 0.5
    // x -2 = -1, and a step of 0.25 s leads from 0.5 back to 0.25.
    const std::vector<SpeedCase> cases = {{1, 1, 0.75f}, {0.5f, 1, 0.625f}, {0, 1, 0.5f}, {0.5f, -2, 0.25f}};
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.animatorSpeed) + " x " + std::to_string(c.multiplier));
        m_animator->SetSpeed(c.animatorSpeed);
        m_animator->SetFloat("Multiplier", c.multiplier);
        m_animator->Play("Door", 0, 0.5f);
        Step();
        EXPECT_FLOAT_EQ(Time(), c.timeAfterStep);
    }
}

TEST_F(AnimatorTest, EventFiresOnceEachTimePlaybackPassesIt) {
    struct EventCase {
        const char* what;
        std::vector<float> steps;
        size_t calls;
    };
    // Twelve quarters make three loops and three calls. A single step of 2 s must still deliver
    // both events it jumps over. Landing on 0.5 fires, but later steps of zero length do not fire
    // again, since no time passes.
    const std::vector<EventCase> cases = {
        {"landing exactly on it each loop", std::vector<float>(12, 0.25f), 3},
        {"one update spanning two loops", {2.0f}, 2},
        {"passing it mid-update", {0.4f, 0.2f, 0.4f}, 1},
        {"standing on it", {0.5f, 0.0f, 0.0f}, 1},
    };
    m_animator->SetFloat("Speed", 1);
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Playing the state again at 0 forgets how far the last case got.
        m_animator->Play("Run", 0, 0);
        m_probe->steps.clear();
        for (float dt : c.steps) m_animator->Update(dt);
        EXPECT_EQ(m_probe->steps, std::vector<float>(c.calls, 2.5f));
    }
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetController(AnimatorController::FromText("Example", k_ExampleController, "example.json"));
    bare->SetFloat("Speed", 1);
    bare->Play("Run");
    // Three loops pass the event three times, yet one warning must come of it, naming both the
    // object and the operation.
    for (int i = 0; i < 12; ++i) bare->Update(0.25f);
    ASSERT_EQ(m_logs.warnings.size(), 1u);
    EXPECT_NE(m_logs.warnings[0].find("'Bare'"), std::string::npos);
    EXPECT_NE(m_logs.warnings[0].find("OnStep"), std::string::npos);
}

// The controller itself loads; the fault shows when an animator sets up its callbacks. It costs
// just the entry with the wrong tag, while the second entry of the same state is still made. The
// error names the asset's file, the state and the callback type.
TEST_F(AnimatorTest, StateCallbackSettingsOfTheWrongKindAreTheAssetsErrorAndTheStatePlaysWithoutThem) {
    auto controller = AnimatorController::FromText("Odd", R"({"layers": [{"name": "L", "states": [{"name": "A",
                   "behaviours": [{"type": "AnimTestRecorder", "tag": 5}, "AnimTestRecorder"]}]}]})",
                                                   "animators/Odd.json");
    ASSERT_NE(controller, nullptr);
    auto* odd = GameObject::Create("Odd")->AddComponent<Animator>();
    odd->SetController(controller);
    EXPECT_EQ(odd->GetBehaviours<AnimTestRecorder>().size(), 1u) << "the callback whose settings fit";
    ASSERT_EQ(m_logs.errors.size(), 1u);
    EXPECT_EQ(m_logs.errors[0].rfind("animators/Odd.json: state L.A: state callback AnimTestRecorder: ", 0), 0u)
        << m_logs.errors[0];
    odd->Update(0.25f);
    EXPECT_TRUE(odd->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST_F(AnimatorTest, CurveSetsTheRegisteredField) {
    // Starting at 0.25, the first step reaches 0.5 and the second 0.75. The curve is a straight
    // line from 0 to 10, which gives 5 and 7.5.
    m_animator->Play("Glow", 0, 0.25f);
    Step();
    EXPECT_FLOAT_EQ(m_probe->glow, 5);
    Step();
    EXPECT_FLOAT_EQ(m_probe->glow, 7.5f);
}

TEST_F(AnimatorTest, MissingOrMistypedParameterWarnsOnceAndChangesNothing) {
    struct MissCase {
        const char* what;
        std::function<void(Animator&)> call;
    };
    // An unknown name, a float used as a trigger, an int read as a float, and a hash that matches
    // no parameter. The last one warns although "Nope" has already been reported by name in the
    // first case.
    const std::vector<MissCase> cases = {
        {"Nope", [](Animator& a) { a.SetFloat("Nope", 1); }},
        {"Speed", [](Animator& a) { a.SetTrigger("Speed"); }},
        {"Gesture", [](Animator& a) { EXPECT_EQ(a.GetFloat("Gesture"), 0); }},
        {"id", [](Animator& a) { a.SetBool(Animator::StringToHash("Nope"), true); }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_logs.warnings.clear();
        // Called twice on purpose: the second call must add no further warning.
        c.call(*m_animator);
        c.call(*m_animator);
        ASSERT_EQ(m_logs.warnings.size(), 1u);
        EXPECT_NE(m_logs.warnings[0].find(c.what), std::string::npos);
        EXPECT_NE(m_logs.warnings[0].find("'Juno'"), std::string::npos);
    }
    // The refused SetTrigger has not touched the float of that name, and the step below shows that
    // no transition was set off either.
    EXPECT_FLOAT_EQ(m_animator->GetFloat("Speed"), 0);
    Step();
    EXPECT_EQ(Current(), "Idle");
}

// -- Driven by the engine's frame loop --

class AnimationSystemTest : public AnimatorTest {
protected:
    // Runs whole engine frames of the given lengths, so the animator is advanced by the engine and
    // not by the test.
    void Frames(const std::vector<float>& dts) {
        for (float dt : dts) m_engine.RunFrame(dt);
    }
};

TEST_F(AnimationSystemTest, EachUpdateModeAdvancesInItsOwnPhase) {
    struct ModeCase {
        AnimatorUpdateMode mode;
        std::vector<float> frames;
        float seconds;  // of Idle played, a 1 s clip
    };
    // Physics steps are 0.02 s long. In Physics mode the animator moves by whole steps: a frame of
    // 0.01 s gives none, a second one completes the first step, and 0.05 s holds two.
    const std::vector<ModeCase> cases = {
        {AnimatorUpdateMode::Normal, {0.01f}, 0.01f},
        {AnimatorUpdateMode::Normal, {0.01f, 0.01f}, 0.02f},
        {AnimatorUpdateMode::Physics, {0.01f}, 0.0f},  // no physics step yet
        {AnimatorUpdateMode::Physics, {0.01f, 0.01f}, 0.02f},
        {AnimatorUpdateMode::Physics, {0.05f}, 0.04f},  // two steps, 0.01 s left over
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode == AnimatorUpdateMode::Physics ? "physics " : "normal ") +
                     std::to_string(c.frames.size()) + " frames");
        // Time left over from earlier cases would shift the count. The three normal frames before
        // the first physics case add up to 0.03 s and leave 0.01 s, with which that case's single
        // frame would already complete a step.
        m_engine.clock().accumulator = 0;
        m_animator->SetUpdateMode(c.mode);
        m_animator->Play("Idle");
        Frames(c.frames);
        EXPECT_NEAR(Time(), c.seconds, 1e-5);
    }
}

// The receivers of an event are the object's components at the moment it fires, whatever
// joined or left it since the event last fired.
TEST_F(AnimationSystemTest, EventReachesTheComponentsTheObjectHasWhenItFires) {
    std::vector<std::string> heard;
    std::vector<Component*> quiet;
    auto probe = [&](const char* tag) {
        auto* p = m_go->AddComponent<AnimTestProbe>();
        p->tag = tag;
        p->heard = &heard;
        return p;
    };
    m_probe->tag = "first";
    m_probe->heard = &heard;
    // Filled in when the second step runs. The later step that destroys it captures the variable
    // by reference, so it sees that value and not the null of this line.
    AnimTestProbe* second = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        // Receivers are expected in the order in which they were added to the object.
        std::vector<std::string> heard;  // at the next firing
        // The total since the test began, as the warnings are not cleared between steps. That is
        // why the last step still expects 1.
        size_t warnings;
    };
    const std::vector<Step> steps = {
        {"as created", [] {}, {"first"}, 0},
        {"a receiver added", [&] { second = probe("second"); }, {"first", "second"}, 0},
        {"a component without the operation added",
         [&] { quiet.push_back(m_go->AddComponent<AnimTestQuiet>()); },
         {"first", "second"},
         0},
        // One leaves and one joins in the same frame: as many components as before.
        {"a receiver in place of the quiet one",
         [&] {
             // The swap leaves the number of components unchanged, so a stored list of receivers
             // that is refreshed only when the count changes would miss the new one.
             Object::Destroy(quiet.back());
             probe("third");
         },
         {"first", "second", "third"},
         0},
        {"a receiver asked to be destroyed", [&] { Object::Destroy(second); }, {"first", "third"}, 0},
        {"every receiver destroyed",
         [&] {
             // Gathered first and destroyed afterwards. The fixture's own m_probe is among them,
             // so it must not be used after this step.
             std::vector<AnimTestProbe*> all;
             m_go->GetComponents(all);
             for (AnimTestProbe* p : all) Object::Destroy(p);
         },
         {},
         1},
        {"a receiver again", [&] { probe("fourth"); }, {"fourth"}, 1},
    };
    m_animator->SetFloat("Speed", 1);
    m_animator->Play("Run", 0, 0);
    // The event sits at 0.5 of a 1 s loop: from here it fires in the third frame of every four,
    // after the end of the first has removed what was destroyed.
    Frames({0.25f, 0.25f, 0.25f});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Cleared after the change and before the frames, so the list holds just the one firing of
        // this round.
        heard.clear();
        Frames({0.25f, 0.25f, 0.25f, 0.25f});
        EXPECT_EQ(heard, step.heard);
        EXPECT_EQ(m_logs.warnings.size(), step.warnings);
    }
}

TEST_F(AnimationSystemTest, DisabledAnimatorHoldsAndRestartsWhenEnabledAgain) {
    m_animator->SetFloat("Speed", 1);
    Frames({0.25f, 0.25f});  // Idle -> Run takes 0.5 s
    EXPECT_EQ(Current(), "Run");
    m_animator->SetEnabled(false);
    // Taken after disabling and compared after a frame, which shows that the animator stands still
    // while the engine runs on.
    const float held = Time();
    Frames({0.1f});
    EXPECT_FLOAT_EQ(Time(), held);
    // The system counts enabled animators; the fixture's is the only one in this engine.
    EXPECT_EQ(m_engine.GetModule<AnimationSystem>()->animatorCount(), 0u);

    m_animator->SetEnabled(true);
    // Checked without a frame in between: enabling itself puts the animator back into its default
    // state. As Speed is still 1, a further frame would start the transition to Run again.
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(m_animator->GetFloat("Speed"), 1);  // parameters survive
}

}  // namespace
}  // namespace folio
