/*
 * Checks where in a frame a routine resumes after different waits, and what ends it for good. Two
 * small components do the recording: one appends a mark per frame phase to a string, the other
 * counts how often its routine got past a wait. A test builds an Engine, adds a component to a new
 * GameObject, starts a routine on it and then drives frames of 0.02 s by hand. As the frame length
 * is fixed, marks and counts can be compared exactly.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

// Writes "F<frame> ", "U<frame> " and "L<frame> " as the frame's phases run, so that a
// routine's own marks show where in the frame it resumed.
class PhaseTrace final : public Component {
public:
    void FixedUpdate() override { Mark("F"); }
    void Update() override { Mark("U"); }
    void LateUpdate() override { Mark("L"); }
    void Mark(const char* what) { trace += what + std::to_string(Time::frameCount()) + " "; }
    // The space that ends a mark is part of the search, so "U1" is not found in "U10".
    bool Saw(const std::string& mark) const { return trace.find(mark + " ") != std::string::npos; }

    std::string trace;
};

using RoutineFactory = Routine (*)(PhaseTrace&);

// The routines take the component as a parameter instead of capturing it: a coroutine keeps its
// parameters in its own frame, but captures stay in the lambda object. Without captures the
// lambdas also convert to the plain function pointer RoutineFactory.
TEST(Routine, EachWaitResumesAtItsPointOfTheFrame) {
    struct Case {
        const char* what;
        RoutineFactory routine;
        float timeScale;
        int frames;
        const char* trace;
    };
    // A wait of 0.03 s is still open in frame 1 (0.02 s) and over in frame 2 (0.04 s), so R2
    // stands between U2 and L2. At time scale 0 the F marks vanish and the scaled wait stays open,
    // while the realtime one still ends in frame 2.
    const Case cases[] = {
        {"next frame",
         [](PhaseTrace& p) -> Routine {
             co_await NextFrame{};
             p.Mark("R");
         },
         1, 2, "F1 U1 R1 L1 F2 U2 L2 "},
        {"fixed update",
         [](PhaseTrace& p) -> Routine {
             co_await WaitForFixedUpdate{};
             p.Mark("R");
         },
         1, 2, "F1 R1 U1 L1 F2 U2 L2 "},
        {"end of frame",
         [](PhaseTrace& p) -> Routine {
             co_await WaitForEndOfFrame{};
             p.Mark("R");
         },
         1, 2, "F1 U1 L1 R1 F2 U2 L2 "},
        {"scaled seconds",
         [](PhaseTrace& p) -> Routine {
             co_await WaitForSeconds(0.03f);
             p.Mark("R");
         },
         1, 2, "F1 U1 L1 F2 U2 R2 L2 "},
        {"scaled seconds while paused",
         [](PhaseTrace& p) -> Routine {
             co_await WaitForSeconds(0.03f);
             p.Mark("R");
         },
         0, 3, "U1 L1 U2 L2 U3 L3 "},
        {"realtime seconds while paused",
         [](PhaseTrace& p) -> Routine {
             co_await WaitForSecondsRealtime(0.03f);
             p.Mark("R");
         },
         0, 3, "U1 L1 U2 R2 L2 U3 L3 "},
        {"condition",
         [](PhaseTrace& p) -> Routine {
             // The condition is looked at after Update, so the U2 mark lets the routine go on in
             // frame 2 itself, before L2.
             co_await WaitUntil([&p] { return p.Saw("U2"); });
             p.Mark("R");
         },
         1, 3, "F1 U1 L1 F2 U2 R2 L2 F3 U3 L3 "},
        {"another routine",
         [](PhaseTrace& p) -> Routine {
             // The outer routine continues in the frame in which the inner one ends: I1 and R1
             // both come before L1.
             co_await p.StartCoroutine([](PhaseTrace& q) -> Routine {
                 co_await NextFrame{};
                 q.Mark("I");
             }(p));
             p.Mark("R");
         },
         1, 2, "F1 U1 I1 R1 L1 F2 U2 L2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected traces count frames from 1, which takes a new engine for each case.
        Engine engine;
        auto* phases = GameObject::Create()->AddComponent<PhaseTrace>();
        Time::SetTimeScale(c.timeScale);
        phases->StartCoroutine(c.routine(*phases));
        for (int i = 0; i < c.frames; ++i) engine.RunFrame(0.02f);
        EXPECT_EQ(phases->trace, c.trace);
    }
}

// The time runs from each co_await, not from when the wait object was made. With 0.02 s frames,
// 0.05 s is reached in the third frame (0.06 s), giving R3, R6 and R9. Fixed deadlines at 0.05,
// 0.10 and 0.15 s would give frames 3, 5 and 8 instead.
TEST(Routine, ReusedWaitObjectCountsAfreshEachTime) {
    Engine engine;
    auto* phases = GameObject::Create()->AddComponent<PhaseTrace>();
    phases->StartCoroutine([](PhaseTrace& p) -> Routine {
        const WaitForSeconds wait(0.05f);
        for (int i = 0; i < 3; ++i) {
            co_await wait;
            p.Mark("R");
        }
    }(*phases));
    for (int i = 0; i < 10; ++i) engine.RunFrame(0.02f);
    EXPECT_TRUE(phases->Saw("R3") && phases->Saw("R6") && phases->Saw("R9"));
    EXPECT_EQ(std::count(phases->trace.begin(), phases->trace.end(), 'R'), 3);
}

class Ticker final : public Component {
public:
    enum class StopBy { Handle, All, ItselfByHandle, ItselfAll };

    // Loops forever, so that only a stop or the component's destruction can end it. Handle and All
    // do nothing in here, as the test stops those from outside. The handle is read after the first
    // wait, when the test has already stored it.
    Routine Tick(StopBy stop) {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
            if (stop == StopBy::ItselfByHandle) StopCoroutine(handle);
            if (stop == StopBy::ItselfAll) StopAllCoroutines();
        }
    }
    // The second increment must stay out of reach, because the component is gone by the next
    // frame.
    Routine TickThenDestroyOwnObject() {
        co_await NextFrame{};
        ++ticks;
        Object::Destroy(gameObject());
        co_await NextFrame{};
        ++ticks;
    }

    Coroutine handle;
    int ticks = 0;
};

TEST(Routine, StoppedFromOutsideOrFromInsideItNeverResumesAgain) {
    for (auto stop :
         {Ticker::StopBy::Handle, Ticker::StopBy::All, Ticker::StopBy::ItselfByHandle, Ticker::StopBy::ItselfAll}) {
        SCOPED_TRACE(static_cast<int>(stop));
        Engine engine;
        auto* ticker = GameObject::Create()->AddComponent<Ticker>();
        ticker->handle = ticker->StartCoroutine(ticker->Tick(stop));
        engine.RunFrame(0.02f);
        if (stop == Ticker::StopBy::Handle) ticker->StopCoroutine(ticker->handle);
        if (stop == Ticker::StopBy::All) ticker->StopAllCoroutines();
        engine.RunFrame(0.02f);
        engine.RunFrame(0.02f);

        // One tick comes from the first frame; the two frames after the stop must add none, even
        // where the routine stopped itself while it was running.
        EXPECT_EQ(ticker->ticks, 1);
        EXPECT_FALSE(ticker->handle.IsRunning());
        EXPECT_EQ(engine.routines().runningCount(), 0u);
    }
}

TEST(Routine, RoutinesOfADestroyedComponentNeverResume) {
    Engine engine;
    auto* destroyed = GameObject::Create("Destroyed")->AddComponent<Ticker>();
    auto* selfDestroying = GameObject::Create("SelfDestroying")->AddComponent<Ticker>();
    const Coroutine forever = destroyed->StartCoroutine(destroyed->Tick(Ticker::StopBy::Handle));
    // A Ref turns false once its object is destroyed, so the test can ask about the component
    // without touching the old pointer.
    const Ref<Ticker> self = selfDestroying;
    selfDestroying->StartCoroutine(selfDestroying->TickThenDestroyOwnObject());
    engine.RunFrame(0.02f);
    ASSERT_EQ(destroyed->ticks, 1);
    EXPECT_FALSE(self);

    Object::Destroy(destroyed->gameObject());
    for (int i = 0; i < 3; ++i) engine.RunFrame(0.02f);
    EXPECT_FALSE(forever.IsRunning());
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace folio
