/*
 * Checks how controller assets are read: what a faulty JSON text reports, and how an animator gets
 * its controller by name from the asset root. The first tests hand text straight to
 * AnimatorController::FromText, with a file name that serves as the source in messages. The
 * AnimatorAssetTest fixture goes through Resources and the controller cache instead: it writes the
 * example controller into a temporary root, points Resources at it and puts the old root back
 * afterwards. Root and cache outlive a single test, so the order of steps in SetUp and TearDown
 * matters.
 */
#include "AnimationTestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace folio {
namespace {

namespace fs = std::filesystem;
using animtest::k_ExampleController;
using animtest::LogCapture;

// One faulty text and the message it must produce. The json member is a std::string, not a pointer
// like the others, because one case builds its text at run time.
struct MalformedCase {
    const char* what;
    std::string json;
    // Matched anywhere after the prefix, so the tail of a path is enough: "conditions[0]: mode If
    // ..." fits a message that starts further up at layers[0].
    const char* place;  // expected in the one error, after the file name
};

// A one-state controller whose state carries a callback entry with `depth` nested lists.
std::string NestedWithoutEnd(int depth) {
    // A depth of 2 yields "deep": [[]]. The brackets balance, so the text is well-formed JSON at
    // any depth, and a refusal can come only from the limit on nesting and not from a syntax
    // error.
    return R"({"layers": [{"name": "L", "states": [{"name": "A", "behaviours": [{"type": "X", "deep": )" +
           std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']') + "}]}]}]}";
}

// A faulty asset must yield no controller and exactly one error, so a reader that went on after
// the first fault and reported more would fail here.
TEST(AnimatorControllerTest, MalformedAssetGivesOneErrorNamingFileAndPlace) {
    // Paths count from 0, so parameters[1] is the second parameter. The number cases sit at
    // different limits: 1e400 fits no double and already fails as JSON, 1e39 fits a double but not
    // a float (about 3.4e38 at most), and 3000000000 is above the largest 32-bit int, 2147483647.
    // The nesting case has a million levels against a limit of 64, so it also shows that deep
    // input ends in an error and not in an exhausted stack.
    const std::vector<MalformedCase> cases = {
        {"broken JSON", R"({"layers": [)", "malformed JSON"},
        {"no layers", R"({"parameters": []})", "document: needs at least one entry in \"layers\""},
        {"unknown destination",
         R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "Rnu", "hasExitTime": true}]}]}]})",
         "layers[0].states[0].transitions[0]: unknown state 'Rnu'"},
        {"unknown parameter",
         R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A",
             "conditions": [{"parameter": "Speed", "mode": "If"}]}]}]}]})",
         "layers[0].states[0].transitions[0].conditions[0]: unknown parameter 'Speed'"},
        {"mode that does not fit",
         R"({"parameters": [{"name": "Speed", "type": "float"}], "layers": [{"name": "L", "states": [
             {"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "If"}]}]}]}]})",
         "conditions[0]: mode If does not apply to the parameter 'Speed'"},
        {"transition that would always fire",
         R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "transitions[0]: needs a condition or an exit time"},
        {"duplicate parameter",
         R"({"parameters": [{"name": "P", "type": "int"}, {"name": "P", "type": "bool"}],
             "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "parameters[1]: parameter name 'P' is used twice"},
        {"speed parameter of the wrong type",
         R"({"parameters": [{"name": "P", "type": "int"}],
             "layers": [{"name": "L", "states": [{"name": "A", "speedParameter": "P"}]}]})",
         "layers[0].states[0]: speed parameter 'P' must be a float parameter"},
        {"event outside the clip",
         R"({"clips": [{"name": "C", "events": [{"time": 1.5, "operation": "Op"}]}],
             "layers": [{"name": "L", "states": [{"name": "A", "clip": "C"}]}]})",
         "clips[0].events[0]: \"time\" must be a normalized time from 0 to 1"},
        {"clip parameter that is no number",
         R"({"parameters": [{"name": "P", "type": "bool"}], "clips": [{"name": "C"}],
             "layers": [{"name": "L", "states": [{"name": "A", "clipsByParameter": {"parameter": "P",
                 "thresholds": [{"above": 1, "clip": "C"}]}}]}]})",
         "layers[0].states[0].clipsByParameter: clip parameter 'P' must be a float or int parameter"},
        {"clip thresholds that do not rise",
         R"({"parameters": [{"name": "P", "type": "float"}], "clips": [{"name": "C"}, {"name": "D"}],
             "layers": [{"name": "L", "states": [{"name": "A", "clipsByParameter": {"parameter": "P",
                 "thresholds": [{"above": 1, "clip": "C"}, {"above": 1, "clip": "D"}]}}]}]})",
         "clipsByParameter.thresholds[1]: thresholds must rise from one entry to the next"},
        {"unknown default state", R"({"layers": [{"name": "L", "defaultState": "B", "states": [{"name": "A"}]}]})",
         "layers[0]: unknown default state 'B'"},
        {"number beyond any double",
         R"({"parameters": [{"name": "P", "type": "float", "default": 1e400}],
             "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "malformed JSON"},
        {"number beyond a float", R"({"layers": [{"name": "L", "states": [{"name": "A", "speed": 1e39}]}]})",
         "layers[0].states[0]: \"speed\" is out of range"},
        {"whole number beyond an int",
         R"({"parameters": [{"name": "P", "type": "int", "default": 3000000000}],
             "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "parameters[0]: \"default\" is out of range"},
        {"curve value beyond a float",
         R"({"clips": [{"name": "C", "curves": [{"component": "Animator", "field": "speed", "keys": [[0, -1e39]]}]}],
             "layers": [{"name": "L", "states": [{"name": "A", "clip": "C"}]}]})",
         "clips[0].curves[0].keys[0]: the value is out of range"},
        {"nesting without end", NestedWithoutEnd(1000000), "document: nested deeper than 64 levels"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the count of one error from including those of earlier
        // cases.
        LogCapture logs;
        EXPECT_EQ(AnimatorController::FromText("Bad", c.json, "animators/Bad.json"), nullptr);
        // Fatal on purpose: the lines below read errors[0], which does not exist when the list is
        // empty.
        ASSERT_EQ(logs.errors.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the file name.
        EXPECT_EQ(logs.errors[0].rfind("animators/Bad.json: ", 0), 0u) << logs.errors[0];
        EXPECT_NE(logs.errors[0].find(c.place), std::string::npos) << logs.errors[0];
    }
}

// An unknown callback type is milder than the faults above: the controller still loads, and one
// warning gives the place of the entry.
TEST(AnimatorControllerTest, UnknownStateCallbackTypeOnlyWarns) {
    LogCapture logs;
    auto controller = AnimatorController::FromText(
        "Loose", R"({"layers": [{"name": "L", "states": [{"name": "A", "behaviours": ["NoSuchSMB"]}]}]})",
        "animators/Loose.json");
    ASSERT_NE(controller, nullptr);
    // The entry is left out altogether; no empty slot stays behind in the state's list.
    EXPECT_TRUE(controller->layers()[0].states[0].behaviours.empty());
    ASSERT_EQ(logs.warnings.size(), 1u);
    EXPECT_NE(logs.warnings[0].find("layers[0].states[0].behaviours[0]: unknown state callback type 'NoSuchSMB'"),
              std::string::npos);
}

// Setting a field needs a context that can look up objects. The fields set here, controller and
// updateMode, take plain names, so a context that finds nothing is enough.
class NoReferences final : public FieldContext {
public:
    GameObject* ResolveObject(std::string_view) const override { return nullptr; }
};

// An asset root holding animators/Figure.json (the example controller).
class AnimatorAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "folio-animators-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string and data(). A
        // failure here is fatal, and GoogleTest then skips the test's body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "animators");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything can load the file.
        std::ofstream(m_root / "animators" / "Figure.json") << k_ExampleController;
        // Must be read before SetRoot replaces it, since TearDown restores this value.
        m_oldRoot = Resources::Root();
        Resources::SetRoot(m_root);
        // A controller cached under the same name from another root would otherwise be handed out
        // in place of the file just written.
        AnimatorController::ClearCache();
    }
    void TearDown() override {
        // Drops what was loaded from the temporary root, so that a later test does not get
        // "Figure" from a directory that is gone.
        AnimatorController::ClearCache();
        Resources::SetRoot(m_oldRoot);
        std::error_code ec;
        // The overload with an error code does not throw when the directory cannot be removed, so
        // a leftover directory does not fail the test.
        fs::remove_all(m_root, ec);
    }

    fs::path m_root, m_oldRoot;
    // Declared before the engine and therefore destroyed after it: messages logged while the
    // engine shuts down still find a listener.
    LogCapture m_logs;
    Engine m_engine;
};

// Sets the field by its registered name, with the asset's name as the value, as scene or template
// data would. Comparing pointers shows that both animators share one controller object and do not
// hold equal copies.
TEST_F(AnimatorAssetTest, ControllerFieldLoadsTheNamedAssetOnceForAllAnimators) {
    auto* first = GameObject::Create("A")->AddComponent<Animator>();
    auto* second = GameObject::Create("B")->AddComponent<Animator>();
    ASSERT_TRUE(TypeRegistry::SetField(*first, "controller", "Figure", NoReferences{}));
    ASSERT_TRUE(TypeRegistry::SetField(*second, "controller", "Figure", NoReferences{}));
    ASSERT_NE(first->controller(), nullptr);
    EXPECT_EQ(first->controller(), second->controller());
    EXPECT_EQ(first->controller()->source(), "animators/Figure.json");
    nlohmann::json value;
    // Reading the field gives back the short name "Figure", not the path in source(), so a value
    // read this way can be set again.
    ASSERT_TRUE(TypeRegistry::GetField(*first, "controller", value));
    EXPECT_EQ(value, "Figure");
    EXPECT_TRUE(m_logs.errors.empty());
}

TEST_F(AnimatorAssetTest, MissingControllerLogsItsNameAndTheAnimatorDoesNothing) {
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->SetController("Nope");
    EXPECT_EQ(animator->controller(), nullptr);
    ASSERT_EQ(m_logs.errors.size(), 1u);
    EXPECT_NE(m_logs.errors[0].find("animators/Nope"), std::string::npos);
    // From here on the animator has no controller. The calls must do nothing, and the state info
    // must say it is not valid instead of naming a state.
    animator->SetTrigger("Jump");
    animator->Play("Run");
    animator->Update(0.1f);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).valid());
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorAssetTest, UpdateModeFieldTakesItsName) {
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    ASSERT_TRUE(TypeRegistry::SetField(*animator, "updateMode", "Physics", NoReferences{}));
    EXPECT_EQ(animator->updateMode(), AnimatorUpdateMode::Physics);
    // An unknown name throws, unlike a missing controller, which is only logged. The check after
    // it makes sure the failed call left the earlier mode in place.
    EXPECT_THROW(TypeRegistry::SetField(*animator, "updateMode", "Sideways", NoReferences{}), FieldError);
    EXPECT_EQ(animator->updateMode(), AnimatorUpdateMode::Physics);
}

}  // namespace
}  // namespace folio
