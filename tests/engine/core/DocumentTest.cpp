/*
 * Writes JSON scenes and templates, turns them into live objects through the scene manager or
 * Instantiate, and asks small probe components what they saw. The good documents show that
 * references, overrides and event bindings are in place before Awake runs, and that paths inside a
 * template stay within each copy. The bad ones must fail as a whole: an error names the file, and
 * the object count afterwards equals the count before. The awake counter is shared by all probes,
 * so the fixture resets it before each test.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "fixtures/CoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace folio {
namespace {

using ::testing::HasSubstr;

// Counts Awake calls over all DocProbe instances. Being static it outlives a test, so the
// fixture's constructor sets it back to 0.
int s_awakes = 0;

// Remembers what its fields held when it woke, to show that a document is fully wired first.
class DocProbe final : public Component {
    FOLIO_TYPE(DocProbe)
public:
    void Awake() override {
        ++s_awakes;
        countAtAwake = count;
        targetAtAwake = target.get();
    }
    void Use() { ++uses; }
    // Takes an argument, unlike Use, so that a binding such as "DocProbe.Add(3)" can show that its
    // number arrives.
    void Add(int n) { count += n; }

    int count = 0;
    Ref<GameObject> target;
    Ref<DocProbe> peer;
    Event<> used;
    int uses = 0;
    // Starts at -1, so a probe that never woke cannot pass for one that woke with a count of 0.
    int countAtAwake = -1;
    GameObject* targetAtAwake = nullptr;
};

// The names given here are the ones documents use: fields as JSON keys and in overrides,
// operations in event bindings. The remaining members are left out, because the probe fills them
// in itself.
FOLIO_REGISTER(DocProbe) {
    type.Field("count", &DocProbe::count)
        .Field("target", &DocProbe::target)
        .Field("peer", &DocProbe::peer)
        .Field("used", &DocProbe::used)
        .Operation("Use", &DocProbe::Use)
        .Operation("Add", &DocProbe::Add);
}

// Fires its event each time it is called: bound to itself or to a partner, a loop in the data.
class DocEcho final : public Component {
    FOLIO_TYPE(DocEcho)
public:
    // The call is counted before the event fires, so a call that re-enters through a binding is
    // counted too, even when the chain is cut short further down.
    void Echo() {
        ++calls;
        echoed.Invoke();
    }
    Event<> echoed;
    int calls = 0;
};

FOLIO_REGISTER(DocEcho) { type.Field("echoed", &DocEcho::echoed).Operation("Echo", &DocEcho::Echo); }

// A lamp whose root and bulb point at each other by paths inside the template.
constexpr const char* k_Lamp = R"({
    "components": [{"type": "DocProbe", "count": 1, "target": "Bulb"}],
    "children": [{"name": "Bulb", "components": [{"type": "DocProbe", "count": 2, "target": "."}]}]
})";

// The members are built before the constructor's body runs, so the body can already write assets
// and create objects in the engine's scene.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        s_awakes = 0;
        m_assets.Write("templates/DocLamp.json", k_Lamp);
        // An object that is there before any document is loaded. A failed scene load must leave it
        // alone.
        GameObject::Create("Existing");
    }
    // Sums over all loaded scenes, so objects left behind in a half-loaded extra scene would show
    // up as well.
    size_t ObjectCount() {
        size_t n = 0;
        m_engine.scenes().ForEachScene([&](const Scene& s) { n += s.objectCount(); });
        return n;
    }
    // Passes null through, so a lookup that found nothing can be handed straight in; the result
    // still has to be checked before use.
    static DocProbe* ProbeOf(GameObject* go) { return go ? go->GetComponent<DocProbe>() : nullptr; }
    // The path is relative to the given object, which must not be null. A path that leads nowhere
    // gives null.
    static GameObject* Child(GameObject* go, std::string_view path) {
        Transform* t = go->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    // Declared before the engine, so the asset folder is still there while the engine is torn
    // down.
    coretest::TempAssetRoot m_assets;
    Engine m_engine;
};

TEST_F(DocumentTest, SceneDocumentWiresReferencesAndTemplateOverridesBeforeAwake) {
    // References run both ways on purpose: Door names Key, which comes later in the list, and Key
    // names Door's inactive child. Override keys read "Component.field" for the template's root
    // and "Child/Component.field" for an object below it.
    m_assets.Write("scenes/DocRefs.json", R"({"objects": [
        {"name": "Door", "tag": "Exit", "layer": "Platform", "position": [1, 2], "rotation": 90, "scale": [2, 2],
         "components": [{"type": "DocProbe", "count": 3, "target": "Key", "peer": "Key/Slot"}],
         "children": [{"name": "Hinge", "active": false}]},
        {"name": "Key", "layer": 13, "components": [{"type": "DocProbe", "target": "Door/Hinge"}],
         "children": [{"name": "Slot", "components": [{"type": "DocProbe",
             "used": [{"target": "Door", "component": "DocProbe", "operation": "Use"}]}]}]},
        {"template": "DocLamp", "name": "Lamp", "position": [5, 0],
         "fields": {"DocProbe.count": 9, "Bulb/DocProbe.count": 4}}
    ]})");
    ASSERT_TRUE(m_engine.scenes().LoadScene("DocRefs"));
    EXPECT_EQ(m_engine.scenes().activeScene().name(), "DocRefs");
    // Door, Key, Slot, the lamp's root and its Bulb each hold one probe; Hinge has none.
    EXPECT_EQ(s_awakes, 5);

    GameObject* door = GameObject::Find("Door");
    GameObject* key = GameObject::Find("Key");
    GameObject* lamp = GameObject::Find("Lamp");
    ASSERT_TRUE(door && key && lamp);
    EXPECT_TRUE(door->CompareTag("Exit"));
    // Door gives its layer by name and Key by number; "Platform" has to come out as 9.
    EXPECT_EQ(door->layer(), 9);
    EXPECT_EQ(key->layer(), 13);
    EXPECT_EQ(door->transform()->position(), Vector3(1, 2));
    EXPECT_NEAR(door->transform()->eulerAngles().z, 90, 1e-3f);
    // Two numbers are enough for a scale, and z then stays at 1 rather than dropping to 0.
    EXPECT_EQ(door->transform()->localScale(), Vector3(2, 2, 1));
    GameObject* hinge = Child(door, "Hinge");
    ASSERT_TRUE(hinge);
    EXPECT_FALSE(hinge->activeSelf());

    const DocProbe* doorProbe = ProbeOf(door);
    EXPECT_EQ(doorProbe->countAtAwake, 3);
    EXPECT_EQ(doorProbe->targetAtAwake, key);  // a root further down the document
    EXPECT_EQ(doorProbe->peer.get(), ProbeOf(Child(key, "Slot")));
    EXPECT_EQ(ProbeOf(key)->target.get(), hinge);
    // Slot's binding points at Door's probe, so firing the event here raises Door's uses from 0 to
    // 1.
    ProbeOf(Child(key, "Slot"))->used.Invoke();
    EXPECT_EQ(doorProbe->uses, 1);

    GameObject* bulb = Child(lamp, "Bulb");
    EXPECT_EQ(lamp->transform()->position(), Vector3(5, 0));
    // The template says 1 for the root and 2 for the bulb. Seeing 9 here and 4 below at Awake
    // shows that the overrides went in before the objects woke.
    EXPECT_EQ(ProbeOf(lamp)->countAtAwake, 9);
    EXPECT_EQ(ProbeOf(lamp)->target.get(), bulb);
    EXPECT_EQ(ProbeOf(bulb)->countAtAwake, 4);
    // The bulb's path "." means the root of its template, and it still finds that root although
    // the scene renamed it to "Lamp".
    EXPECT_EQ(ProbeOf(bulb)->target.get(), lamp);
}

TEST_F(DocumentTest, InstantiateResolvesPathsInsideEachCopy) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({10, 0});
    const TemplateHandle lamp = Template::Load("DocLamp");

    // The position is given in world space: with the holder at (10, 0), a copy at (12, 1) ends up
    // with the local position (2, 1).
    GameObject* first = Instantiate(lamp, {12, 1}, Quaternion::Euler(0, 0, 90), holder->transform());
    GameObject* second = Instantiate(lamp);
    ASSERT_TRUE(first && second);
    // The template has no name of its own, so the copy takes the name the template was loaded
    // under.
    EXPECT_EQ(first->name(), "DocLamp");
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_EQ(first->transform()->localPosition(), Vector3(2, 1));
    EXPECT_NEAR(first->transform()->eulerAngles().z, 90, 1e-3f);
    // Both copies hold a child called Bulb, so a path looked up by name across the scene could
    // reach the wrong copy. Each probe must find its partner in its own copy.
    for (GameObject* copy : {first, second}) {
        GameObject* bulb = Child(copy, "Bulb");
        EXPECT_EQ(ProbeOf(copy)->targetAtAwake, bulb);
        EXPECT_EQ(ProbeOf(bulb)->targetAtAwake, copy);
    }
    // Two copies with two probes each.
    EXPECT_EQ(s_awakes, 4);

    // A copy made from an inactive template is built without waking. Its probe brings the counter
    // from 4 to 5 at the later SetActive(true).
    const auto dark = Template::FromText("DocDark", R"({"active": false, "components": [{"type": "DocProbe"}]})",
                                         "templates/DocDark.json");
    GameObject* unlit = Instantiate(dark);
    ASSERT_TRUE(unlit);
    EXPECT_FALSE(unlit->activeSelf());
    EXPECT_EQ(s_awakes, 4);
    unlit->SetActive(true);
    EXPECT_EQ(s_awakes, 5);
}

TEST_F(DocumentTest, MalformedTemplateNamesItsFileAndBuildsNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The last two cases expect the chain of templates that leads back to the start. 1e400 is
    // well-formed JSON but too large for a double, so that case expects no more than the file name
    // in the message.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})",
         "templates/DocBad.json: template DocBad components[0]: unknown component type 'Nope'"},
        {R"({"components": [)", "templates/DocBad.json: malformed JSON at byte"},
        {R"({"components": [{"type": "DocProbe", "count": 1e400}]})", "templates/DocBad.json: "},
        {R"({"template": "DocBad"})", "template 'DocBad' includes itself: DocBad"},
        {R"({"template": "DocLoopA"})", "template 'DocLoopA' includes itself: DocLoopA -> DocLoopB -> DocLoopA"},
    };
    // The looping cases name other templates, which are found by name in the asset root, so the
    // files that close the loops have to exist: DocLoopA holds DocLoopB, which holds DocLoopA
    // again.
    m_assets.Write("templates/DocBad.json", R"({"template": "DocBad"})");
    m_assets.Write("templates/DocLoopA.json", R"({"children": [{"template": "DocLoopB"}]})");
    m_assets.Write("templates/DocLoopB.json", R"({"template": "DocLoopA"})");
    // 10,000 children, one inside the other, and an array nested as deep.
    std::string deepChildren;
    // The closing half below matches this one, so the text is well-formed and depth is the one
    // reason to refuse it.
    for (int i = 0; i < 10000; ++i) deepChildren += R"({"children": [)";
    deepChildren += "{}";
    for (int i = 0; i < 10000; ++i) deepChildren += "]}";
    // The depth here lies in a field's value, not in the tree of objects, so the limit must also
    // hold for parts of the document that describe no child.
    const std::string deepArray = R"({"components": [{"type": "DocProbe", "count": )" + std::string(100000, '[') +
                                  std::string(100000, ']') + "}]}";
    const std::string deepCases[][2] = {{deepChildren, "nests deeper than 64 levels"},
                                        {deepArray, "nests deeper than 64 levels"}};
    for (const auto& c : deepCases) {
        // A new recorder for each case, so that an error from an earlier case cannot satisfy the
        // check.
        coretest::LogRecorder log;
        const size_t before = ObjectCount();
        EXPECT_EQ(Instantiate(Template::FromText("DocDeep", c[0], "templates/DocDeep.json")), nullptr);
        EXPECT_THAT(log.AllErrors(), HasSubstr("templates/DocDeep.json: " + c[1]));
        EXPECT_EQ(ObjectCount(), before);
    }
    // Each file within its limit, but templates inside templates nest 30 deeper each time.
    for (int i = 1; i <= 4; ++i) {
        // Each round of the loop opens an object and an array, so a file reaches 2 * 30 + 1 = 61
        // levels of JSON, under the limit of 64. The objects add up across files, though: four
        // times 30 makes 120, past the limit of 100.
        std::string tall;
        for (int d = 0; d < 30; ++d) tall += R"({"children": [)";
        // The first three files end in a reference to the next one; the fourth ends the chain with
        // an empty object.
        tall += i < 4 ? R"({"template": "DocTaller)" + std::to_string(i + 1) + R"("})" : std::string("{}");
        for (int d = 0; d < 30; ++d) tall += "]}";
        m_assets.Write("templates/DocTaller" + std::to_string(i) + ".json", tall);
    }
    {
        coretest::LogRecorder log;
        const size_t before = ObjectCount();
        EXPECT_EQ(Instantiate(Template::Load("DocTaller1")), nullptr);
        EXPECT_THAT(log.AllErrors(), HasSubstr("objects nest deeper than 100 levels"));
        EXPECT_EQ(ObjectCount(), before);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        coretest::LogRecorder log;
        const size_t before = ObjectCount();
        EXPECT_EQ(Instantiate(Template::FromText("DocBad", c.text, "templates/DocBad.json")), nullptr);
        EXPECT_THAT(log.AllErrors(), HasSubstr(c.error));
        EXPECT_EQ(ObjectCount(), before);
    }
}

TEST_F(DocumentTest, BindingsThatCallEachOtherInALoopStopWithTheChain) {
    m_assets.Write("scenes/DocEchoes.json", R"({"objects": [
        {"name": "Self", "components": [{"type": "DocEcho", "echoed": [{"target": "Self", "component": "DocEcho", "operation": "Echo"}]}]},
        {"name": "Ping", "components": [{"type": "DocEcho", "echoed": [{"target": "Pong", "component": "DocEcho", "operation": "Echo"}]}]},
        {"name": "Pong", "components": [{"type": "DocEcho", "echoed": [{"target": "Ping", "component": "DocEcho", "operation": "Echo"}]}]}
    ]})");
    ASSERT_TRUE(m_engine.scenes().LoadScene("DocEchoes"));
    struct Case {
        const char* start;
        const char* chain;
    };
    // The test makes the first call itself, so the reported chain begins with the first call made
    // by a binding. From Ping that is Pong, then Ping, then Pong again, where the repeat is
    // noticed.
    for (const Case& c : {Case{"Self", "'Self' DocEcho.Echo -> 'Self' DocEcho.Echo"},
                          Case{"Ping", "'Pong' DocEcho.Echo -> 'Ping' DocEcho.Echo -> 'Pong' DocEcho.Echo"}}) {
        coretest::LogRecorder log;
        GameObject::Find(c.start)->GetComponent<DocEcho>()->Echo();
        EXPECT_THAT(log.AllErrors(), HasSubstr("event bindings call each other in a loop: " + std::string(c.chain)));
        // One call comes from the test and at most one from a binding before the loop is stopped.
        EXPECT_LE(GameObject::Find(c.start)->GetComponent<DocEcho>()->calls, 2) << c.start;
    }
}

// Editors with text fields only write bindings as "Target/Component.Operation(argument)".
TEST_F(DocumentTest, BindingsWrittenAsTextCallTheirTargets) {
    // Bindings are parted by a semicolon or a line break; the \n in this raw string is a JSON
    // escape that becomes a real line break when parsed. The path may have several parts, as in
    // "Room/Lamp", with the component after the last slash.
    m_assets.Write("scenes/DocWritten.json", R"({"objects": [
        {"name": "Caller", "components": [{"type": "DocProbe",
            "used": "Room/Lamp/DocProbe.Add(3); Caller/DocProbe.Use\n Room/Lamp/DocProbe.Use"}]},
        {"name": "Room", "children": [{"name": "Lamp", "components": [{"type": "DocProbe"}]}]}
    ]})");
    ASSERT_TRUE(m_engine.scenes().LoadScene("DocWritten"));
    DocProbe* caller = ProbeOf(GameObject::Find("Caller"));
    DocProbe* lamp = ProbeOf(Child(GameObject::Find("Room"), "Lamp"));
    caller->used.Invoke();
    EXPECT_EQ(lamp->count, 3);
    EXPECT_EQ(lamp->uses, 1);
    EXPECT_EQ(caller->uses, 1);
}

TEST_F(DocumentTest, MalformedSceneNamesFileAndPlaceAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        const char* secondObject;  // follows a valid object that must not wake either
        const char* error;
    };
    // The expected places say objects[1] because the valid object "A" comes first as objects[0]. A
    // fault further down adds the child's index and name, as in "objects[1]/children[0] 'C'".
    const Case cases[] = {
        {"bad JSON", R"({"name": "B",, })", "scenes/DocBroken.json: malformed JSON at byte"},
        {"unknown component type", R"({"name": "B", "components": [{"type": "NoSuchType"}]})",
         "scenes/DocBroken.json: objects[1] components[0]: unknown component type 'NoSuchType'"},
        {"unknown field", R"({"name": "B", "components": [{"type": "DocProbe", "nope": 1}]})",
         "scenes/DocBroken.json: objects[1] components[0] DocProbe.nope: unknown field 'nope'"},
        {"wrong field type", R"({"name": "B", "components": [{"type": "DocProbe", "count": "many"}]})",
         "scenes/DocBroken.json: objects[1] components[0] DocProbe.count: expected a number"},
        {"fault deep in the tree",
         R"({"name": "B", "children": [{"name": "C", "components": [{"type": "DocProbe", "target": "Nowhere"}]}]})",
         "scenes/DocBroken.json: objects[1]/children[0] 'C' components[0] DocProbe.target: no object at 'Nowhere'"},
        {"unknown layer", R"({"name": "B", "layer": "Nowhere"})",
         R"(scenes/DocBroken.json: objects[1]: unknown layer "Nowhere")"},
        {"name that is not text", R"({"name": 5})", "scenes/DocBroken.json: objects[1]: 'name'"},
        {"missing template", R"({"template": "NoSuchTemplate"})",
         "scenes/DocBroken.json: objects[1]: template 'NoSuchTemplate' could not be loaded"},
        {"override of a missing component", R"({"template": "DocLamp", "fields": {"Nope.count": 1}})",
         "scenes/DocBroken.json: objects[1]: override 'Nope.count': no component Nope"},
        {"override of the wrong type", R"({"template": "DocLamp", "fields": {"Bulb/DocProbe.count": "x"}})",
         "scenes/DocBroken.json: objects[1] Bulb/DocProbe.count: expected a number"},
        {"malformed binding",
         R"({"name": "B", "components": [{"type": "DocProbe", "used": [{"component": 5, "operation": "Use"}]}]})",
         "scenes/DocBroken.json: objects[1] components[0] DocProbe.used: binding 0"},
        {"malformed written binding", R"({"name": "B", "components": [{"type": "DocProbe", "used": "DocProbe.Use"}]})",
         "DocProbe.used: binding 0 'DocProbe.Use': expected Target/Component.Operation"},
        {"written binding to a missing object",
         R"({"name": "B", "components": [{"type": "DocProbe", "used": "Nowhere/DocProbe.Use"}]})",
         "DocProbe.used: binding 0: no object at 'Nowhere'"},
    };
    for (const Case& c : cases) {
        m_assets.Write("scenes/DocBroken.json", std::string(R"({"objects": [
            {"name": "A", "components": [{"type": "DocProbe"}]},
            )") + c.secondObject + "]}");
        // Both ways of loading must report the same error and leave the same state behind.
        for (const bool async : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (async ? ", asynchronous" : ""));
            coretest::LogRecorder log;
            const size_t before = ObjectCount();
            SceneManager& scenes = m_engine.scenes();
            if (async) {
                const auto op = scenes.LoadSceneAsync("DocBroken");
                // A single frame has to be enough for the asynchronous load to finish, here by
                // failing.
                m_engine.RunFrame(0.02f);
                EXPECT_TRUE(op->isDone() && op->failed());
            } else {
                EXPECT_FALSE(scenes.LoadScene("DocBroken"));
            }
            EXPECT_THAT(log.AllErrors(), HasSubstr(c.error));
            EXPECT_EQ(ObjectCount(), before);
            // Never reset between cases, so it shows that no case so far has woken a probe, not
            // even the one on the valid object "A".
            EXPECT_EQ(s_awakes, 0);
            // The scene that was active before is still the only one: the failed load neither
            // added a scene nor replaced it.
            EXPECT_EQ(scenes.sceneCount(), 1);
            EXPECT_NE(GameObject::Find("Existing"), nullptr);
        }
    }
}

}  // namespace
}  // namespace folio
