// Keys, keyed doors and keyed exits: the inventory's rules, the door's animation run forwards
// and back, a door that rests on a crate in its way, a key carried into the next scene, and the
// keys-and-doors page played by its recorded solution and by a strategy without the key.

#include "levels/AutoDoor.h"
#include "levels/InventoryController.h"

#include "support/RunFolio.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/ObjectTeleporter.h"
#include "levels/LevelTemplate.h"
#include "levels/SceneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;

class KeysAndDoorsTest : public ::testing::Test {
protected:
    // Saved preferences are wiped so that nothing stored by an earlier test leaks in, and the
    // level template is installed before any page is loaded. engine_ is a member, so it already
    // exists when this body runs.
    KeysAndDoorsTest() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::DeleteAll();
        InstallLevelTemplate(engine_);
    }
    ~KeysAndDoorsTest() override { Log::SetConsoleEnabled(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }
    // Adding a half rounds to the nearest frame, so float error can't lose one: 0.25 s is 15
    // frames and 1.5 s is 90.
    void Seconds(float s) { Frames(static_cast<int>(s / k_Frame + 0.5f)); }
    void OpenPage() {
        engine_.scenes().LoadScene("Page3_4");
        Frames(5);
    }
    static GameObject& Object(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    static void Place(const std::string& path, Vector2 at) {
        ObjectTeleporter::PlaceObject(Object(path), {at.x, at.y, 0});
    }

    Engine engine_;
};

TEST_F(KeysAndDoorsTest, TheInventoryRaisesItsEventsOnlyForRealChanges) {
    OpenPage();
    InventoryController& inventory = *Object("Inventory").GetComponent<InventoryController>();
    GameObject* holder = GameObject::Create("RedKeyEvents");
    InventoryEvent* red = holder->AddComponent<InventoryEvent>();
    red->key = "Red";
    int added = 0, removed = 0, loaded = 0;
    red->OnAdd.AddListener([&] { ++added; });
    red->OnRemove.AddListener([&] {
        ++removed;
        // Listeners of OnRemove run while the key is still held, so they can still look it up.
        EXPECT_TRUE(inventory.HasItem("Red")) << "raised before it goes";
    });
    inventory.inventoryEvents.emplace_back(red);
    inventory.AddInventoryLoadedListener([&] { ++loaded; });

    inventory.AddItem("Red");
    // Adding a key twice raises OnAdd once, and removing one that isn't held raises nothing.
    inventory.AddItem("Red");
    EXPECT_EQ(added, 1);
    inventory.RemoveItem("Blue");
    EXPECT_EQ(removed, 0);
    inventory.AddItem("Blue");

    const std::unique_ptr<Data<>> saved = inventory.SaveData();
    // The saved data holds Red and Blue, and both are still in the inventory. Loading therefore
    // adds nothing new, but the loaded event is raised all the same.
    inventory.LoadData(*saved);
    EXPECT_EQ(added, 1) << "keys already held raise nothing";
    EXPECT_EQ(loaded, 1);
    inventory.RemoveItem("Red");
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(inventory.HasItem("Red"));

    InventoryChecker* checker = holder->AddComponent<InventoryChecker>();
    int has = 0, hasNot = 0;
    checker->OnHasItem.AddListener([&] { ++has; });
    checker->OnDoesNotHaveItem.AddListener([&] { ++hasNot; });
    // An empty list counts as satisfied and raises OnHasItem; that is the one call counted in
    // `has` below.
    EXPECT_TRUE(checker->CheckInventory(&inventory)) << "an empty list";
    // Blue is held but Red was removed above, so holding just one of the listed items isn't
    // enough.
    checker->inventoryItems = {"Blue", "Red"};
    EXPECT_FALSE(checker->CheckInventory(&inventory));
    EXPECT_FALSE(checker->CheckInventory(nullptr));
    EXPECT_EQ(has, 1);
    EXPECT_EQ(hasNot, 1) << "no inventory raises nothing";
}

TEST_F(KeysAndDoorsTest, ClosingRunsTheOpeningBackFromWhereItStood) {
    OpenPage();
    AutoDoor& door = *Object("Door").GetComponent<AutoDoor>();
    Animator& animator = *Object("Door").GetComponent<Animator>();
    DoorPanel& panel = *Object("Door").GetComponent<DoorPanel>();
    // Taken before the door moves, as the reference for both the raised height and the final shut
    // position.
    const float closedY = Object("Door/Panel").transform()->position().y;

    door.OpenDoor();
    Seconds(1.5);  // a finished opening runs on past 1
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_NEAR(Object("Door/Panel").transform()->position().y, closedY + panel.travel, 0.05f);
    door.CloseDoor();
    Frames(1);
    EXPECT_EQ(animator.GetFloat("Multiplier"), -2);
    // The overrun past the end must be cut off before running back. Starting from 1.7, the door
    // would stand fully open until the extra 0.7 had been rewound.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 0.05f) << "from 1, not 1.7";
    Seconds(0.25);
    EXPECT_NEAR(panel.openness, 0.5f, 0.06f) << "half way back after half its time";
    // Reopening half way doesn't continue from 0.5 but jumps back to the start. At the speed seen
    // in closing, about 2 per second, two frames reach only about 0.07, hence the 0.1 limit.
    door.OpenDoor();
    Frames(2);
    EXPECT_EQ(animator.GetFloat("Multiplier"), 2);
    EXPECT_LT(panel.openness, 0.1f) << "opening starts again from its start";
    Seconds(0.2);
    door.CloseDoor();
    Seconds(1);
    // Exactly 0, not merely near it: the reverse run has to stop at the start and not carry on
    // below it, even after a full second.
    EXPECT_EQ(panel.openness, 0);
    EXPECT_NEAR(Object("Door/Panel").transform()->position().y, closedY, 0.01f);
}

TEST_F(KeysAndDoorsTest, ADoorClosingOnACrateRestsOnItAndShutsOnceItIsGone) {
    OpenPage();
    Object("Inventory").GetComponent<InventoryController>()->AddItem("Key");
    // Juno walks into the door's opener with the key; the door opens.
    Place("Juno", {11, 2});
    Seconds(1);
    DoorPanel& panel = *Object("Door").GetComponent<DoorPanel>();
    ASSERT_GT(panel.shownOpenness(), 0.95f);
    GameObject* crate = Instantiate(*Template::Load("Crate"), {12.5f, 2.5f, 0});
    ASSERT_NE(crate, nullptr);
    Seconds(0.5);
    // She leaves; the door closes onto the crate.
    Place("Juno", {3, 2});
    Seconds(1.5);
    // openness follows the animation and reaches 0 even though the crate still holds the panel up,
    // so the panel's real height has to be checked separately.
    EXPECT_EQ(panel.openness, 0) << "the animation has run back";
    // The panel's position is its centre and 1.5 is half its height. Shut, the centre is at 3.5
    // and the bottom at 2; on the crate, whose top is at 2.5 + 0.5 = 3, the centre stays near 4.5.
    const float panelBottom = Object("Door/Panel").transform()->position().y - 1.5f;
    EXPECT_NEAR(panelBottom, crate->transform()->position().y + 0.5f, 0.15f) << "resting on the crate";
    EXPECT_NEAR(crate->transform()->position().y, 2.5f, 0.05f) << "not pressed into the floor";
    // Before `::` the compiler ignores functions when looking up a name, so this is the engine's
    // Object class and not the fixture's helper of the same name.
    Object::Destroy(crate);
    Seconds(0.5);
    EXPECT_NEAR(Object("Door/Panel").transform()->position().y, 3.5f, 0.01f) << "shut";
}

TEST_F(KeysAndDoorsTest, AKeyedExitWaitsForTheKeyAndTheKeyTravelsToTheNextScene) {
    OpenPage();
    // Without the key, the exit lets her stand in it.
    Place("Juno", {30, 2});
    Seconds(0.5);
    EXPECT_EQ(GameObject::Find("UILevelPass"), nullptr);
    // She is moved out of the exit first, so that she enters it afresh once she holds the key.
    Place("Juno", {24, 2});
    Seconds(0.3);
    Object("Inventory").GetComponent<InventoryController>()->AddItem("Key");
    Place("Juno", {30, 2});
    Seconds(0.5);
    EXPECT_NE(GameObject::Find("UILevelPass"), nullptr) << "with it, the exit opens the page-passed screen";

    SceneController& controller = SceneController::Instance();
    // The wait below ends as soon as Transitioning() is false, so it relies on the transition
    // being marked as running by the time StartCoroutine returns.
    controller.StartCoroutine(controller.Transition("Page1_1", true, DestinationTag::A, TransitionType::DifferentZone));
    while (SceneController::Transitioning()) Frames(1);
    // Looked up again after the move, so the check is made on the inventory present in the new
    // page.
    const InventoryController* next = Object("Inventory").GetComponent<InventoryController>();
    EXPECT_TRUE(next->HasItem("Key")) << "carried into the next page";
}

// Needs no fixture, as the page is played by RunFolioFile and judged from its dumps. Door openness
// is dumped twice: the first, read by default, is taken with the door open, and index 1 after it
// has shut.
TEST(KeysAndDoorsPage, TheRecordedSolutionTakesTheKeyAndPassesTheDoorToTheExit) {
    const testsupport::FolioRun run = testsupport::RunFolioFile("tests/scenarios/page3_4_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("Key", "active"), false) << "the key was taken";
    EXPECT_GT(run.Dump("Door", "DoorPanel.openness").get<float>(), 0.5f) << "the door opened for her";
    EXPECT_GT(run.Dump("Juno", "transform.position")[0].get<float>(), 28.0f);
    EXPECT_EQ(run.Dump("Door", "DoorPanel.openness", 1), 0.0f) << "and shut behind her";
    EXPECT_EQ(run.Dump("UILevelPass", "active"), true);
}

TEST_F(KeysAndDoorsTest, WithoutTheKeyNeitherWalkingNorJumpingGetsPastTheDoor) {
    OpenPage();
    Object("Key").SetActive(false);  // out of reach: she tries the door without it
    Place("Juno", {10, 2});
    Frames(5);
    // D stays down through all eight rounds, so she keeps pushing against the door while she
    // jumps.
    engine_.input().QueueKey(KeyCode::D, true);
    for (int i = 0; i < 8; ++i) {
        Seconds(0.6f);
        engine_.input().QueueKey(KeyCode::Space, true);
        Frames(20);
        // Space is released before the walking frames of the next round, so each round makes a new
        // key press and not one long hold.
        engine_.input().QueueKey(KeyCode::Space, false);
    }
    Seconds(1);
    engine_.input().QueueKey(KeyCode::D, false);
    EXPECT_LT(Object("Juno").transform()->position().x, 12.0f);
    EXPECT_EQ(Object("Door").GetComponent<DoorPanel>()->openness, 0);
    EXPECT_EQ(GameObject::Find("UILevelPass"), nullptr);
}

}  // namespace
}  // namespace folio
