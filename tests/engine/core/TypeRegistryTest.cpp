/*
 * Tests reflection: reading and writing component fields as JSON, calling operations by name, and
 * events with listeners and bindings. A probe component registers fields of many kinds and some
 * setters, and the fixture's helpers write and read those fields through the registry. Object
 * references travel as paths, which a context object turns into live objects. Refusals show in
 * different ways: an unknown field returns false, a value that does not fit throws FieldError, and
 * a failed operation call returns false and logs an error. Events are tested alone and through
 * bindings loaded from JSON.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "fixtures/CoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// JSON holds the number of the enumerator, so the order matters: 2 is Run.
enum class ReflectMode { Idle, Walk, Run };

// Has one field for each kind of value under test, plus setters that take a whole number, a float,
// a bool, a string or an object.
class ReflectProbe : public Component {
    FOLIO_TYPE(ReflectProbe)
public:
    void Reset() { count = 0; }
    void SetCount(int v) { count = v; }
    void SetSpeed(float v) { speed = v; }
    void SetOpen(bool v) { open = v; }
    void SetLabel(const std::string& v) { label = v; }
    void SetTarget(GameObject* go) { target = go; }

    int count = 0;
    float speed = 0;
    bool open = false;
    std::string label;
    Vector2 size;
    Vector3 offset;
    ReflectMode mode = ReflectMode::Idle;
    LayerMask mask;
    Ref<GameObject> target;
    Ref<ReflectProbe> peer;
    std::vector<int> steps;
    Event<int> changed;
};

// The strings are the names that JSON and calls use; the tests reach the members through them and
// not through the C++ names.
FOLIO_REGISTER(ReflectProbe) {
    type.Field("count", &ReflectProbe::count)
        .Field("speed", &ReflectProbe::speed)
        .Field("open", &ReflectProbe::open)
        .Field("label", &ReflectProbe::label)
        .Field("size", &ReflectProbe::size)
        .Field("offset", &ReflectProbe::offset)
        .Field("mode", &ReflectProbe::mode)
        .Field("mask", &ReflectProbe::mask)
        .Field("target", &ReflectProbe::target)
        .Field("peer", &ReflectProbe::peer)
        .Field("steps", &ReflectProbe::steps)
        .Field("changed", &ReflectProbe::changed);
    type.Operation("Reset", &ReflectProbe::Reset)
        .Operation("SetCount", &ReflectProbe::SetCount)
        .Operation("SetSpeed", &ReflectProbe::SetSpeed)
        .Operation("SetOpen", &ReflectProbe::SetOpen)
        .Operation("SetLabel", &ReflectProbe::SetLabel)
        .Operation("SetTarget", &ReflectProbe::SetTarget);
}

class ReflectChild final : public ReflectProbe {
    FOLIO_TYPE(ReflectChild)
public:
    float extra = 0;
};

// Naming the base is what lets the registry find the inherited fields and operations on a
// ReflectChild.
FOLIO_REGISTER(ReflectChild) { type.Base<ReflectProbe>().Field("extra", &ReflectChild::extra); }

// Paths from a root of the loaded scenes, as in a scene document.
class FindContext final : public FieldContext {
public:
    // A path that leads nowhere gives null, which the registry reports as "no object at" that
    // path. Inactive objects count as missing too, since GameObject::Find skips them.
    GameObject* ResolveObject(std::string_view path) const override { return GameObject::Find(path); }
};

class TypeRegistryTest : public ::testing::Test {
protected:
    // Paths in the tests rely on this tree: Other has a ReflectProbe and can serve as a peer,
    // while Other/Child has none and so cannot.
    TypeRegistryTest() {
        m_other = GameObject::Create("Other");
        m_other->AddComponent<ReflectProbe>();
        GameObject::Create("Child", m_other->transform());
        m_probe = GameObject::Create("Probe")->AddComponent<ReflectProbe>();
    }
    // The FieldError message, or "" when the value was taken.
    std::string Set(Component& target, const std::string& field, const json& value) {
        try {
            // False here means an unknown field name and fails the test. A value that is refused
            // arrives as an exception, whose message is handed back for comparison.
            EXPECT_TRUE(TypeRegistry::SetField(target, field, value, m_context)) << field;
        } catch (const FieldError& e) {
            return e.message;
        }
        return {};
    }
    json Get(const Component& target, const std::string& field) {
        json out;
        EXPECT_TRUE(TypeRegistry::GetField(target, field, out)) << field;
        return out;
    }

    // Declared first, so that the engine exists before the constructor creates objects.
    Engine m_engine;
    FindContext m_context;
    GameObject* m_other;
    ReflectProbe* m_probe;
};

TEST_F(TypeRegistryTest, FieldsRoundTripThroughJson) {
    const json binding = {{"target", "Other"}, {"component", "ReflectProbe"}, {"operation", "SetCount"}};
    struct Case {
        const char* field;
        json in, out;
    };
    // What is read back can differ in form from what was written. Vectors may come as named
    // members but return as arrays, with a missing z as 0. Layer names become bits: Player is bit
    // 8 and Enemy bit 13, together 256 + 8192 = 8448. An int field takes 4.0 because nothing is
    // lost.
    const Case cases[] = {
        {"count", 3, 3},
        {"count", 4.0, 4},
        {"count", -2147483648LL, -2147483648LL},
        {"speed", 2.5, 2.5},
        {"open", true, true},
        {"open", 1, true},
        {"label", "door", "door"},
        {"size", {{"x", 1}, {"y", 2}}, {1, 2}},
        {"offset", {1, 2}, {1, 2, 0}},
        {"mode", 2, 2},
        {"mask", "Player", 1 << 8},
        {"mask", {"Player", "Enemy"}, (1 << 8) | (1 << 13)},
        {"mask", 5, 5},
        {"target", "Other/Child", "Other/Child"},
        {"target", nullptr, nullptr},
        {"peer", "Other", "Other"},
        {"steps", {1, 2, 3}, {1, 2, 3}},
        {"changed", json::array({binding}), json::array({binding})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.in.dump());
        EXPECT_EQ(Set(*m_probe, c.field, c.in), "");
        EXPECT_EQ(Get(*m_probe, c.field), c.out);
    }
    // The round trip alone shows only that the number 2 survived; this checks that it became the
    // right enumerator. The next line does the same for a path that must lead to a component.
    EXPECT_EQ(m_probe->mode, ReflectMode::Run);
    EXPECT_EQ(m_probe->peer.get(), m_other->GetComponent<ReflectProbe>());
}

// One binding of the probe's SetCount with a constant argument.
json WithArgument(json argument) {
    return json::array(
        {{{"target", "Other"}, {"component", "ReflectProbe"}, {"operation", "SetCount"}, {"argument", argument}}});
}

TEST_F(TypeRegistryTest, ValueThatDoesNotFitIsRefusedWithAReason) {
    struct Case {
        const char* field;
        json value;
        const char* reason;
    };
    // Reasons are compared as substrings, so a row may give just the part that matters. Some
    // numbers are chosen to look valid if cut to 32 bits: 4294967298 is 2^32 + 2 and would become
    // 2, which is Run, and 4294967296 would become 0. In an array the message starts with the
    // index of the bad element.
    const Case cases[] = {
        {"count", "many", "expected a number"},
        {"open", "yes", "expected true or false"},
        {"label", 3, "expected a string"},
        {"offset", {1}, "expected 2 to 3 numbers"},
        {"mode", 1.5, "expected a whole number"},
        {"mask", "Nowhere", "unknown layer 'Nowhere'"},
        {"target", "Missing", "no object at 'Missing'"},
        {"peer", "Other/Child", "has no such component"},
        {"steps", {1, "x"}, "[1]: expected a number"},
        {"changed", json::parse(R"([{"target": "Other", "component": "ReflectProbe", "operation": "Nope"}])"),
         "no operation 'Nope'"},
        {"changed", json::parse(R"([{"target": "Other", "component": 5, "operation": "SetCount"}])"), "binding 0"},
        // Numbers an int field cannot hold as they are: never cut or wrapped into another value.
        {"count", 2.7, "expected a whole number, not 2.7"},
        {"count", -0.5, "expected a whole number, not -0.5"},
        {"count", 1e300, "expected a whole number from -2147483648 to 2147483647, not 1e+300"},
        {"count", 2147483648.0, "expected a whole number from -2147483648 to 2147483647"},
        {"count", 3000000000u, "expected a whole number from -2147483648 to 2147483647, not 3000000000"},
        {"count", -3000000000LL, "expected a whole number from -2147483648 to 2147483647, not -3000000000"},
        {"mode", 4294967298LL, "expected a whole number from"},
        {"mode", 2.0, "expected a whole number"},
        {"steps", {1, 2.5}, "[1]: expected a whole number, not 2.5"},
        {"speed", 1e300, "expected a number that a float holds, not 1e+300"},
        {"size", {1e300, 1}, "a number beyond any float"},
        {"changed", WithArgument(json::parse("1e300")), "binding 0: argument 1e+300 is beyond a number (float)"},
        {"changed", WithArgument(4294967296LL), "binding 0: argument 4294967296 is beyond a whole number (int)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        EXPECT_THAT(Set(*m_probe, c.field, c.value), HasSubstr(c.reason));
    }
    // An unknown field is not an exception, so this goes around the Set helper, which expects
    // true.
    EXPECT_FALSE(TypeRegistry::SetField(*m_probe, "nope", 1, m_context));
}

TEST_F(TypeRegistryTest, OperationsConvertTheirArgumentOrLogWhyNot) {
    struct Case {
        const char* operation;
        OperationArg arg;
        bool fits;
        const char* field;
        json after;  // each probe starts with count 5, open true, the rest at defaults
    };
    // Arguments convert more freely than fields: 2.7 is cut to 2 here, while the count field
    // refuses it. Bools and whole numbers convert to each other, but text is not parsed, so "4"
    // does not become 4. Floats outside the range of int, such as 3e9, are refused and leave count
    // at 5.
    const Case cases[] = {
        {"Reset", {}, true, "count", 0},
        {"SetCount", 4, true, "count", 4},
        {"SetCount", 2.7f, true, "count", 2},
        {"SetCount", 3e9f, false, "count", 5},
        {"SetCount", -1e30f, false, "count", 5},
        {"SetCount", true, true, "count", 1},
        {"SetCount", std::string("4"), false, "count", 5},
        {"SetSpeed", 1.5f, true, "speed", 1.5},
        {"SetSpeed", 3, true, "speed", 3},
        {"SetOpen", 0, true, "open", false},
        {"SetLabel", std::string("lamp"), true, "label", "lamp"},
        {"SetLabel", 3, false, "label", ""},
        {"SetTarget", static_cast<Object*>(m_other), true, "target", "Other"},
        {"Nope", {}, false, "count", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        coretest::LogRecorder log;
        // A fresh probe for each row keeps one call's result out of the next row's expectation.
        auto* probe = GameObject::Create("Fresh")->AddComponent<ReflectProbe>();
        probe->count = 5;
        probe->open = true;

        EXPECT_EQ(TypeRegistry::Call(*probe, c.operation, c.arg), c.fits);
        EXPECT_EQ(Get(*probe, c.field), c.after);
        // Stops the test when the count is wrong, so that the first error is read below only if
        // there is one.
        ASSERT_EQ(log.errors().size(), c.fits ? 0u : 1u);
        if (!c.fits) {
            EXPECT_THAT(log.errors()[0], HasSubstr(c.operation));
        }
    }
}

TEST_F(TypeRegistryTest, DerivedTypeInheritsRegisteredFieldsAndOperations) {
    auto* child = GameObject::Create("Derived")->AddComponent<ReflectChild>();
    // Finds the type of the object itself, so a ReflectChild is also recognised through a
    // Component reference.
    const TypeInfo* info = TypeRegistry::Of(*child);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "ReflectChild");
    EXPECT_TRUE(info->IsA(*TypeRegistry::Find<ReflectProbe>()));

    EXPECT_EQ(Set(*child, "count", 2), "");
    EXPECT_EQ(Set(*child, "extra", 0.5), "");
    EXPECT_TRUE(TypeRegistry::Call(*child, "SetSpeed", 4.0f));
    EXPECT_EQ(child->count, 2);
    EXPECT_EQ(child->extra, 0.5f);
    EXPECT_EQ(child->speed, 4.0f);
}

// On the first Invoke, a removes b before its turn, so b is skipped in that same pass. Then c
// removes itself and adds d, which has to wait for the next pass: "a1c". The second Invoke runs a
// and d, giving "a1ca2d" and two listeners left.
TEST(Event, ListenersRunInOrderAndMayChangeTheListWhileRunning) {
    Event<int> event;
    std::string calls;
    // Declared ahead of the listeners because the lambdas capture them by reference and read the
    // ids once AddListener has returned them.
    int second = 0, third = 0;
    event.AddListener([&](int v) {
        calls += "a" + std::to_string(v);
        event.RemoveListener(second);
    });
    second = event.AddListener([&](int) { calls += "b"; });
    third = event.AddListener([&](int) {
        calls += "c";
        // The closure still uses its captured references after removing itself, so the event must
        // keep it alive until the call returns.
        event.RemoveListener(third);
        event.AddListener([&](int) { calls += "d"; });
    });

    event.Invoke(1);
    EXPECT_EQ(calls, "a1c");
    event.Invoke(2);
    EXPECT_EQ(calls, "a1ca2d");
    EXPECT_EQ(event.listenerCount(), 2);
}

TEST(Event, ListenerThatRemovesItselfMayInvokeTheEventAgain) {
    Event<> event;
    int once = 0, every = 0;
    once = event.AddListener([&] {
        // The removal has to come before the nested Invoke, or the listener would call itself
        // without end. The nested pass runs the other listener once, and the outer pass then runs
        // it again, hence 2.
        event.RemoveListener(once);
        event.Invoke();
    });
    event.AddListener([&] { ++every; });

    event.Invoke();
    EXPECT_EQ(every, 2);
    EXPECT_EQ(event.listenerCount(), 1);
}

// A binding without an argument passes on the event's value, so SetCount gets 7; the other two
// pass their own constants. Bindings from JSON and listeners added in code are run by the same
// Invoke.
TEST_F(TypeRegistryTest, BindingsPassTheirOwnArgumentOrTheEventsValue) {
    coretest::LogRecorder log;
    auto* listener = m_other->GetComponent<ReflectProbe>();
    ASSERT_EQ(Set(*m_probe, "changed", json::parse(R"([
        {"target": "Other", "component": "ReflectProbe", "operation": "SetCount"},
        {"target": "Other", "component": "ReflectProbe", "operation": "SetLabel", "argument": "fired"},
        {"target": "Other", "component": "ReflectProbe", "operation": "SetSpeed", "argument": 2}
    ])")),
              "");
    int heard = 0;
    m_probe->changed.AddListener([&](int v) { heard = v; });

    m_probe->changed.Invoke(7);
    EXPECT_EQ(heard, 7);
    EXPECT_EQ(listener->count, 7);
    EXPECT_EQ(listener->label, "fired");
    EXPECT_EQ(listener->speed, 2.0f);

    // No frame runs between Destroy and the next Invoke, yet the bindings already treat their
    // target as gone. Each of the three logs a warning and is passed over, and the listener added
    // in code still hears 8.
    Object::Destroy(m_other);
    m_probe->changed.Invoke(8);
    EXPECT_EQ(heard, 8);
    EXPECT_EQ(log.warnings().size(), 3u);
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace folio
