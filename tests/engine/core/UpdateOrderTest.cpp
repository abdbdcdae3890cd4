// The update order a type registers decides where its components stand in the FixedUpdate,
// Update and LateUpdate passes, whatever order they were enabled in; within one order the
// enable order stays.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folio {
namespace {

using Calls = std::vector<std::string>;

// Long enough for exactly one physics step per frame.
constexpr float k_Frame = 0.02f;

Calls s_calls;

// Notes each update call as "object.Call".
class OrderProbe : public Component {
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }

    std::function<void()> onUpdate;

private:
    void Note(const char* call) { s_calls.push_back(name() + "." + call); }
};

class EarlyProbe : public OrderProbe {
    FOLIO_TYPE(EarlyProbe)
};
class EarlierProbe final : public OrderProbe {
    FOLIO_TYPE(EarlierProbe)
};
// Registered with EarlyProbe as its base and no order of its own.
class DerivedEarlyProbe final : public EarlyProbe {
    FOLIO_TYPE(DerivedEarlyProbe)
};
class LateProbe final : public OrderProbe {
    FOLIO_TYPE(LateProbe)
};
// Not registered at all.
class PlainProbe final : public OrderProbe {};

FOLIO_REGISTER(EarlyProbe) { type.UpdateOrder(-10); }
FOLIO_REGISTER(EarlierProbe) { type.UpdateOrder(-20); }
FOLIO_REGISTER(DerivedEarlyProbe) { type.Base<EarlyProbe>(); }
FOLIO_REGISTER(LateProbe) { type.UpdateOrder(10); }

template <class T>
T* Make(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

Calls CallsOf(const std::string& call) {
    Calls out;
    for (const std::string& c : s_calls)
        if (c.ends_with("." + call)) out.push_back(c.substr(0, c.find('.')));
    return out;
}

class UpdateOrder : public ::testing::Test {
protected:
    UpdateOrder() { s_calls.clear(); }
    Engine engine_;
};

TEST_F(UpdateOrder, EveryPassRunsLowerOrdersFirstAndKeepsTheEnableOrderWithinOne) {
    Make<PlainProbe>("plain");
    Make<LateProbe>("late");
    Make<EarlyProbe>("early");
    Make<DerivedEarlyProbe>("derived");
    Make<EarlierProbe>("earlier");
    Make<PlainProbe>("plain2");
    engine_.RunFrame(k_Frame);  // starts them all
    s_calls.clear();
    engine_.RunFrame(k_Frame);

    const Calls expected = {"earlier", "early", "derived", "plain", "plain2", "late"};
    for (const char* pass : {"FixedUpdate", "Update", "LateUpdate"}) EXPECT_EQ(CallsOf(pass), expected) << pass;
}

TEST_F(UpdateOrder, AComponentEnabledDuringAPassJoinsItOnlyIfItsOrderIsStillToCome) {
    auto* plain = Make<PlainProbe>("plain");
    auto* early = Make<EarlyProbe>("early");
    auto* late = Make<LateProbe>("late");
    engine_.RunFrame(k_Frame);
    early->SetEnabled(false);
    late->SetEnabled(false);
    plain->onUpdate = [&] {
        early->SetEnabled(true);
        late->SetEnabled(true);
        plain->onUpdate = nullptr;
    };
    s_calls.clear();
    engine_.RunFrame(k_Frame);
    EXPECT_EQ(CallsOf("Update"), (Calls{"plain", "late"}));

    // Switched off and on again, a component goes back to its place among its order's peers at
    // the end of their list, and the others keep theirs.
    Make<EarlyProbe>("early2");
    engine_.RunFrame(k_Frame);
    early->SetEnabled(false);
    engine_.RunFrame(k_Frame);
    early->SetEnabled(true);
    s_calls.clear();
    engine_.RunFrame(k_Frame);
    EXPECT_EQ(CallsOf("Update"), (Calls{"early2", "early", "plain", "late"}));
}

}  // namespace
}  // namespace folio
