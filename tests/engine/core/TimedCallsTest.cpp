/*
 * Tests calls that a component schedules by operation name: once, repeating, cancelled, or with a
 * target that is disabled or destroyed. Each case sets up its calls on a fresh component, runs ten
 * frames of 0.02 s and compares how often the operation ran and whether a call is still pending.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "fixtures/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace folio {
namespace {

int s_ticks = 0;  // outlives a destroyed target

class TimedTicker final : public Component {
    FOLIO_TYPE(TimedTicker)
public:
    void Tick() { ++s_ticks; }
};

// Timed calls name their operation by text, and this is where "Tick" gets its meaning.
FOLIO_REGISTER(TimedTicker) { type.Operation("Tick", &TimedTicker::Tick); }

TEST(TimedCalls, DueCallsRunUntilCancelledOrTheTargetIsGone) {
    struct Case {
        const char* what;
        std::function<void(TimedTicker&)> setUp;
        int ticks;
        bool invoking;
    };
    // Due at 0.015, 0.065, 0.115 and 0.165 s; the fifth call, at 0.215 s, lies beyond the 0.2 s
    // that the test runs. Hence 4 ticks and a call still pending.
    const auto repeating = [](TimedTicker& t) { t.InvokeRepeating("Tick", 0.015f, 0.05f); };
    const Case cases[] = {
        {"once", [](TimedTicker& t) { t.Invoke("Tick", 0.05f); }, 1, false},
        {"repeating", repeating, 4, true},
        {"cancelled by name",
         [&](TimedTicker& t) {
             repeating(t);
             t.CancelInvoke("Tick");
         },
         0, false},
        {"cancelled all",
         [&](TimedTicker& t) {
             repeating(t);
             t.CancelInvoke();
         },
         0, false},
        {"another name cancelled",
         [&](TimedTicker& t) {
             repeating(t);
             t.CancelInvoke("Other");
         },
         4, true},
        {"disabled target",
         [](TimedTicker& t) {
             t.Invoke("Tick", 0.05f);
             // Disabling does not cancel: the call still runs once.
             t.SetEnabled(false);
         },
         1, false},
        {"destroyed target",
         [](TimedTicker& t) {
             t.Invoke("Tick", 0.05f);
             Object::Destroy(&t);
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coretest::LogRecorder log;
        Engine engine;
        GameObject* go = GameObject::Create();
        auto* ticker = go->AddComponent<TimedTicker>();
        s_ticks = 0;
        c.setUp(*ticker);
        for (int i = 0; i < 10; ++i) engine.RunFrame(0.02f);

        EXPECT_EQ(s_ticks, c.ticks);
        // Only the component is destroyed in the last case, so its object can still be asked, and
        // answers null.
        if (auto* alive = go->GetComponent<TimedTicker>()) {
            EXPECT_EQ(alive->IsInvoking("Tick"), c.invoking);
        }
        EXPECT_TRUE(log.errors().empty()) << log.AllErrors();
    }
}

TEST(TimedCalls, InvokeIsPendingUntilItRuns) {
    Engine engine;
    auto* ticker = GameObject::Create()->AddComponent<TimedTicker>();
    s_ticks = 0;
    ticker->Invoke("Tick", 0.05f);
    engine.RunFrame(0.02f);
    // Two frames reach 0.04 s, short of 0.05 s; the third passes it.
    engine.RunFrame(0.02f);
    EXPECT_TRUE(ticker->IsInvoking("Tick"));
    EXPECT_EQ(s_ticks, 0);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(ticker->IsInvoking("Tick"));
    EXPECT_EQ(s_ticks, 1);
}

}  // namespace
}  // namespace folio
