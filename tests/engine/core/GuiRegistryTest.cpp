/*
 * Walks the engine's list of panel-drawing components by hand and compares the names recorded with
 * those expected. Tests change a panel's state by enabling, activating, destroying or
 * instantiating it, then check who is still listed. The last test makes such changes from inside a
 * panel's own OnGUI, while the walk is under way. The recorded names live in one static list that
 * is emptied before each walk.
 */
#include "engine/core/GuiRegistry.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folio {
namespace {

std::vector<std::string> s_drawn;

// Draws a panel: records its object's name, then does whatever the test asks of it.
class GuiPanel final : public Component {
    FOLIO_TYPE(GuiPanel)
public:
    // The name is recorded before the hook runs, so a panel counts as drawn even if its hook
    // changes or destroys things.
    void OnGUI() override {
        s_drawn.push_back(name());
        if (onGui) onGui();
    }
    std::function<void()> onGui;
};

// Has no fields to offer, but registering makes the type known by name, which the templates below
// need.
FOLIO_REGISTER(GuiPanel) {}

// Does not override OnGUI, so the registry should leave it out although it sits on the same object
// as a panel.
class DrawsNothing final : public Component {};

constexpr float k_Frame = 1.0f / 60.0f;

// What the immediate-mode pass would draw now.
std::vector<std::string> Drawn(Engine& engine) {
    // Names from an earlier walk must go first, or they would be counted as drawn again.
    s_drawn.clear();
    engine.gui().ForEach([](Component& c) { c.OnGUI(); });
    return s_drawn;
}

struct LifeCase {
    const char* name;
    std::function<void(GameObject& panel)> act;  // on an active object holding a GuiPanel
    bool drawn;
};

TEST(GuiRegistry, ListsTheComponentsThatDrawPanelsWhileTheyAreEnabledOnAnActiveObject) {
    const LifeCase cases[] = {
        {"added to an active object", [](GameObject&) {}, true},
        {"disabled", [](GameObject& go) { go.GetComponent<GuiPanel>()->SetEnabled(false); }, false},
        {"disabled and enabled again",
         [](GameObject& go) {
             go.GetComponent<GuiPanel>()->SetEnabled(false);
             go.GetComponent<GuiPanel>()->SetEnabled(true);
         },
         true},
        {"its object deactivated", [](GameObject& go) { go.SetActive(false); }, false},
        {"its object deactivated and activated again",
         [](GameObject& go) {
             go.SetActive(false);
             go.SetActive(true);
         },
         true},
        {"its parent deactivated", [](GameObject& go) { go.transform()->parent()->gameObject()->SetActive(false); },
         false},
        {"destroyed", [](GameObject& go) { Object::Destroy(go.GetComponent<GuiPanel>()); }, false},
        {"its object destroyed", [](GameObject& go) { Object::Destroy(&go); }, false},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets an engine of its own, so no panel from the case before can be in the
        // list.
        Engine engine;
        GameObject* parent = GameObject::Create("Parent");
        GameObject* go = GameObject::Create("Panel");
        go->transform()->SetParent(parent->transform());
        go->AddComponent<GuiPanel>();
        go->AddComponent<DrawsNothing>();
        // The case acts between two full frames, so the check sees the state after any work put
        // off to the end of a frame.
        engine.RunFrame(k_Frame);
        c.act(*go);
        engine.RunFrame(k_Frame);
        EXPECT_EQ(Drawn(engine), c.drawn ? std::vector<std::string>{"Panel"} : std::vector<std::string>{});
        // The count must agree with the walk: if DrawsNothing were listed, it would be 2 here
        // instead of 1.
        EXPECT_EQ(engine.gui().count(), c.drawn ? 1u : 0u);
    }
}

TEST(GuiRegistry, ComponentsMadeFromDocumentsAreListedAsTheirObjectsWake) {
    Engine engine;
    const auto shown = Template::FromText("GuiShown", R"({"name": "Shown", "components": [{"type": "GuiPanel"}]})",
                                          "templates/GuiShown.json");
    const auto hidden =
        Template::FromText("GuiHidden", R"({"name": "Hidden", "active": false, "components": [{"type": "GuiPanel"}]})",
                           "templates/GuiHidden.json");
    Instantiate(shown);
    GameObject* later = Instantiate(hidden);
    engine.RunFrame(k_Frame);
    EXPECT_EQ(Drawn(engine), std::vector<std::string>{"Shown"});
    // No frame runs between this and the next walk, so waking the object must list its panel at
    // once.
    later->SetActive(true);
    EXPECT_EQ(Drawn(engine), (std::vector<std::string>{"Shown", "Hidden"}));
}

TEST(GuiRegistry, AWalkGoesInCreationOrderAndSkipsWhatAnEarlierPanelDisabledOrDestroyed) {
    Engine engine;
    GameObject* first = GameObject::Create("First");
    first->SetActive(false);  // enabled last, drawn first all the same
    auto* firstPanel = first->AddComponent<GuiPanel>();
    auto* second = GameObject::Create("Second")->AddComponent<GuiPanel>();
    GameObject* third = GameObject::Create("Third");
    third->AddComponent<GuiPanel>();
    GameObject* fourth = GameObject::Create("Fourth");
    fourth->AddComponent<GuiPanel>();
    first->SetActive(true);
    engine.RunFrame(k_Frame);
    EXPECT_EQ(Drawn(engine), (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));

    GameObject* added = nullptr;
    // All of this happens while the walk stands at the first panel: one later panel is switched
    // off, one is destroyed and a new one joins the list.
    firstPanel->onGui = [&] {
        third->SetActive(false);
        Object::Destroy(fourth);
        added = GameObject::Create("Added");
        added->AddComponent<GuiPanel>();
    };
    second->onGui = [] {};
    // The new panel has to wait for the next walk, as the one under way does not reach it.
    EXPECT_EQ(Drawn(engine), (std::vector<std::string>{"First", "Second"}));
    // Cleared before the next walk, which would otherwise create another "Added" and use the
    // pointer to the destroyed fourth object.
    firstPanel->onGui = nullptr;
    engine.RunFrame(k_Frame);
    // Third is still inactive and Fourth is gone, so the newcomer follows Second.
    EXPECT_EQ(Drawn(engine), (std::vector<std::string>{"First", "Second", "Added"}));
}

}  // namespace
}  // namespace folio
