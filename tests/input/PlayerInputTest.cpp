/*
 * Runs a PlayerInput component inside an Engine, feeds it keys, pad buttons, stick axes and
 * scripted touches, and checks what its buttons and axes report. Signals are queued first and take
 * effect when a 1/60 s frame runs, so the usual rhythm is queue, run frames, then read the
 * component. Most tests share a fixture that builds the component with a probe behind it. The
 * tests that loop over release and regain cases build an engine per case instead, because their
 * results depend on how many frames have run since the start.
 */
#include "InputTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/PersistentDataManager.h"
#include "input/PlayerInput.h"
#include "input/PlayerInputDebugMenu.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace folio {
namespace {

using inputtest::ButtonProbe;
using inputtest::ButtonSample;
using inputtest::FakeTouch;
using inputtest::LogRecorder;
using inputtest::StatesOf;

// Pointers to members let a test sweep these buttons on an instance and compare each entry with
// the one it expects.
constexpr InputButton PlayerInput::*k_Buttons[] = {
    &PlayerInput::Pause,    &PlayerInput::Interact,      &PlayerInput::MeleeAttack, &PlayerInput::RangedAttack,
    &PlayerInput::FireMain, &PlayerInput::FireSecondary, &PlayerInput::Jump};

class PlayerInputTest : public ::testing::Test {
protected:
    // The mouse gets a fixed world point before the first frame, so no test depends on where a
    // pointer happens to be.
    PlayerInputTest() { engine_.input().SetMouseWorld(Vector2{}); }

    // The probe dereferences its button in both of its updates, so the pointer has to be set
    // before a frame runs. A second call creates another object and points input_ and probe_ at
    // it. The earlier one stays in the engine until it is destroyed.
    PlayerInput& Make(const char* name = "Player Input") {
        GameObject* go = GameObject::Create(name);
        input_ = go->AddComponent<PlayerInput>();
        probe_ = go->AddComponent<ButtonProbe>();
        probe_->button = &input_->Jump;
        return *input_;
    }
    // This only queues the change, and a test has to run a frame before it looks at the result.
    // Several keys queued before the same frame arrive together.
    void Key(KeyCode key, bool down) { engine_.input().QueueKey(key, down); }
    void Pad(PadButton button, bool down) { engine_.input().QueuePadButton(button, down); }
    void Frame() { engine_.RunFrame(inputtest::k_Frame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    Engine engine_;
    PlayerInput* input_ = nullptr;
    ButtonProbe* probe_ = nullptr;
};

// Each row is played twice on the same component, first from the keyboard or mouse and then from
// the pad. One table therefore covers both sets of bindings.
TEST_F(PlayerInputTest, EachDefaultBindingPressesItsOwnButton) {
    struct Case {
        InputButton PlayerInput::*button;
        KeyCode key;
        PadButton pad;
    };
    const Case cases[] = {
        {&PlayerInput::Pause, KeyCode::Escape, PadButton::Menu},
        {&PlayerInput::Interact, KeyCode::E, PadButton::Y},
        {&PlayerInput::MeleeAttack, KeyCode::K, PadButton::X},
        {&PlayerInput::RangedAttack, KeyCode::O, PadButton::B},
        {&PlayerInput::FireMain, KeyCode::Mouse0, PadButton::LeftBumper},
        {&PlayerInput::FireSecondary, KeyCode::Mouse1, PadButton::RightBumper},
        {&PlayerInput::Jump, KeyCode::Space, PadButton::A},
    };
    PlayerInput& input = Make();
    // Comparing the two truth values catches both failures: the expected button not going down,
    // and a different one going down with it. With Jump expected, Jump up or Pause down each
    // return false.
    auto pressedOnly = [&](InputButton PlayerInput::*expected) {
        for (InputButton PlayerInput::*b : k_Buttons)
            if ((input.*b).Down != (b == expected)) return false;
        return true;
    };
    for (const Case& c : cases) {
        // The type is set by hand before each press, so the row tests the binding alone and not
        // the switch between devices.
        input.inputType = InputType::MouseAndKeyboard;
        Key(c.key, true);
        Frame();
        EXPECT_TRUE(pressedOnly(c.button)) << KeyCodeName(c.key);
        Key(c.key, false);
        // The release gets three frames to work through the button states before the next press.
        // Physics steps don't fall in every frame, so a single frame might leave a state over that
        // spoils the next check.
        Frames(3);

        input.inputType = InputType::Controller;
        Pad(c.pad, true);
        Frame();
        EXPECT_TRUE(pressedOnly(c.button)) << "pad button for " << KeyCodeName(c.key);
        Pad(c.pad, false);
        Frames(3);
    }
}

TEST_F(PlayerInputTest, ControlsFollowTheDeviceUsedLast) {
    PlayerInput& input = Make();
    Frame();
    EXPECT_EQ(input.inputType, InputType::MouseAndKeyboard);
    // A deflection of 0.8 is reported as a full 1.0, so the stick gives a direction here and not
    // an amount.
    engine_.input().SetPadAxis(PadAxis::LeftStickX, 0.8f);
    Frame();
    EXPECT_EQ(input.inputType, InputType::Controller);
    EXPECT_EQ(input.Horizontal.Value, 1.0f);  // read from the stick in the frame it took over
    // The stick is centred before the key goes down, which leaves the keyboard as the one device
    // with fresh input in the next frame.
    engine_.input().SetPadAxis(PadAxis::LeftStickX, 0);
    Key(KeyCode::A, true);
    Frame();
    EXPECT_EQ(input.inputType, InputType::MouseAndKeyboard);
    EXPECT_EQ(input.Horizontal.Value, -1.0f);
    // A is still held on the keyboard here, yet the pad press takes over. A key that is merely
    // held does not keep the keyboard in charge.
    Pad(PadButton::A, true);
    Frame();
    EXPECT_EQ(input.inputType, InputType::Controller);
    input.inputType = InputType::Touch;
    Key(KeyCode::D, true);
    Frame();
    EXPECT_EQ(input.inputType, InputType::Touch);  // touch mode, once chosen, stays
}

TEST_F(PlayerInputTest, MovementAxesFollowKeysAndLeftStick) {
    PlayerInput& input = Make();
    Key(KeyCode::D, true);
    Key(KeyCode::S, true);
    Frame();
    EXPECT_EQ(input.Horizontal.Value, 1.0f);
    EXPECT_EQ(input.Vertical.Value, -1.0f);

    // D and S are still held when the type changes, and the stick points the opposite way on both
    // axes. If the keys were still being read, both signs would come out wrong.
    input.inputType = InputType::Controller;
    engine_.input().SetPadAxis(PadAxis::LeftStickX, -0.7f);
    engine_.input().SetPadAxis(PadAxis::LeftStickY, 0.7f);
    Frame();
    EXPECT_EQ(input.Horizontal.Value, -1.0f);
    EXPECT_EQ(input.Vertical.Value, 1.0f);
}

// Whether a release with reset produces an Up depends on whether the press is still reported as
// Down. After one frame no physics step has seen it, so Down stands and Up follows. After two
// frames a step has run, the button is only Held, and it goes quiet without an Up.
TEST(PlayerInputRelease, WithResetReportsUpForOneFrameOnlyForAPressGoingDown) {
    struct Case {
        const char* name;
        int framesHeld;  // at 60 Hz frame 1 runs no physics step, frame 2 one
        bool upAtRelease;
        bool upReadNextFrame;
    };
    const Case cases[] = {
        {"released in the frame it went down", 1, true, true},
        {"released while only held", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case starts the clock at zero. The frame counts in the table hold only
        // from there, since they rely on which frame contains the first physics step.
        Engine engine;
        GameObject* go = GameObject::Create("Player Input");
        PlayerInput& input = *go->AddComponent<PlayerInput>();
        ButtonProbe& probe = *go->AddComponent<ButtonProbe>();
        probe.button = &input.Jump;
        engine.input().SetMouseWorld(Vector2{});
        engine.input().QueueKey(KeyCode::Space, true);
        engine.input().QueueKey(KeyCode::D, true);
        for (int i = 0; i < c.framesHeld; ++i) engine.RunFrame(inputtest::k_Frame);

        // The checks that follow run before another frame, so the button states and the axis must
        // be reset within this call. D is still physically held, yet the axis has to read zero.
        input.ReleaseControl(true);
        EXPECT_FALSE(input.HaveControl());
        EXPECT_EQ(StatesOf(input.Jump), (ButtonSample{false, false, c.upAtRelease}));
        EXPECT_EQ(input.Horizontal.Value, 0.0f);
        EXPECT_FALSE(input.Horizontal.ReceivingInput);

        engine.RunFrame(inputtest::k_Frame);
        // The probe's sample shows what a component saw during the frame. The line after it shows
        // that Up has already been retired once the frame is over, so reading the button from
        // outside would miss it.
        EXPECT_EQ(probe.frames.back().up, c.upReadNextFrame);
        EXPECT_FALSE(input.Jump.Up);
        engine.RunFrame(inputtest::k_Frame);
        EXPECT_EQ(StatesOf(input.Jump), (ButtonSample{}));
    }
}

TEST_F(PlayerInputTest, ReleaseWithoutResetFreezesEveryStateEvenWhenInverted) {
    PlayerInput& input = Make();
    Key(KeyCode::Space, true);
    Key(KeyCode::D, true);
    // Two frames take Jump past Down, so the state to be frozen is Held alone, with the axis at
    // 1.0.
    Frames(2);
    input.ReleaseControl(false);
    Key(KeyCode::Space, false);
    Key(KeyCode::D, false);
    // Inversion would turn the 1.0 into -1.0 if the axis were still computed. The keys are
    // released as well, so an unchanged value proves that nothing is being read.
    input.IsInverted = true;
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(StatesOf(input.Jump), (ButtonSample{false, true, false})) << "frame " << i;
        EXPECT_EQ(input.Horizontal.Value, 1.0f) << "frame " << i;
    }

    input.GainControl();
    EXPECT_TRUE(input.HaveControl());
    Key(KeyCode::A, true);
    Frame();
    EXPECT_FALSE(input.Jump.Held);
    EXPECT_EQ(input.Horizontal.Value, 1.0f);  // A is left, inverted
    EXPECT_TRUE(input.Horizontal.ReceivingInput);
    EXPECT_EQ(input.Horizontal.horizontalMultiplier, 1.0f);
    EXPECT_EQ(input.Vertical.Value, 0.0f);
}

TEST(PlayerInputRegain, APressHeldThroughCarriesOnAndOneBegunWithoutControlIsNeverReported) {
    struct Case {
        const char* name;
        InputType type;
        bool pressedBeforeRelease;
    };
    const Case cases[] = {
        {"mouse, held through", InputType::MouseAndKeyboard, true},
        {"mouse, pressed while away", InputType::MouseAndKeyboard, false},
        {"pad, held through", InputType::Controller, true},
        {"pad, pressed while away", InputType::Controller, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        PlayerInput& input = *GameObject::Create("Player Input")->AddComponent<PlayerInput>();
        input.inputType = c.type;
        engine.input().SetMouseWorld(Vector2{});
        // Both inputs are bound to FireMain, the left bumper on the pad and button 0 on the mouse,
        // so the same expectations serve either device.
        const auto press = [&](bool down) {
            if (c.type == InputType::Controller) engine.input().QueuePadButton(PadButton::LeftBumper, down);
            else engine.input().QueueKey(KeyCode::Mouse0, down);
        };
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.RunFrame(inputtest::k_Frame);
        };
        frames(1);
        if (c.pressedBeforeRelease) press(true);
        frames(2);
        input.ReleaseControl(false);
        if (!c.pressedBeforeRelease) press(true);
        frames(3);
        input.GainControl();
        frames(2);
        // The button is physically down in all four cases at this point. Held may be true only
        // where the press began under control, and Down stays false even there, because carrying
        // on is not a new press.
        EXPECT_EQ(input.FireMain.Held, c.pressedBeforeRelease);
        EXPECT_FALSE(input.FireMain.Down);

        press(false);
        // Up lasts briefly, so it is collected over three frames instead of being expected in one
        // particular frame.
        bool released = false;
        for (int i = 0; i < 3; ++i) {
            frames(1);
            released = released || input.FireMain.Up;
        }
        EXPECT_EQ(released, c.pressedBeforeRelease) << "a release fires; the one of a press made while away must not";

        // The next press is the player's again.
        press(true);
        frames(1);
        EXPECT_TRUE(input.FireMain.Down);
        EXPECT_EQ(input.inputType, c.type);
    }
}

TEST_F(PlayerInputTest, PauseAloneCanRegainControl) {
    PlayerInput& input = Make();
    input.ReleaseControl(false);
    // Control is kept per button as well as for the whole component. Giving it back to Pause
    // leaves Jump dead and HaveControl() false, which lets a pause key work while the player can't
    // act.
    input.Pause.GainControl();
    Key(KeyCode::Escape, true);
    Key(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(input.Pause.Down);
    EXPECT_FALSE(input.Jump.Down);
    EXPECT_FALSE(input.HaveControl());
}

TEST_F(PlayerInputTest, ATapMadeWhileControlWasAwayIsDroppedWhenItReturns) {
    FakeTouch touch;
    PlayerInput& input = Make();
    input.inputType = InputType::Touch;
    Frame();
    input.ReleaseControl(false);
    // In touch mode a tap reaches FireMain as an Up without a preceding press, so Up is what both
    // halves of this test look for. The fake clears the flag when it is read, which shows whether
    // the component took the tap.
    touch.mainFire = true;  // tapped behind the loading card
    Frames(3);
    input.GainControl();
    Frame();
    EXPECT_FALSE(input.FireMain.Up);
    EXPECT_FALSE(touch.mainFire) << "taken, not left to fire later";
    touch.mainFire = true;  // a tap once she is back in control
    Frame();
    EXPECT_TRUE(input.FireMain.Up);
}

TEST_F(PlayerInputTest, F12TogglesTheDebugMenuInEveryInputTypeWithoutControl) {
    FakeTouch touch;
    PlayerInput& input = Make();
    input.ReleaseControl(true);
    bool open = false;
    for (InputType type : {InputType::MouseAndKeyboard, InputType::Controller, InputType::Touch}) {
        input.inputType = type;
        Key(KeyCode::F12, true);
        Frame();
        open = !open;
        EXPECT_EQ(input.DebugMenuIsOpen(), open) << static_cast<int>(type);
        // The key has to come up before the next pass can count as a new press. The release itself
        // must leave the menu as it is, so over the three types it goes open, closed, open.
        Key(KeyCode::F12, false);
        Frame();
        EXPECT_EQ(input.DebugMenuIsOpen(), open) << static_cast<int>(type);
    }
}

TEST_F(PlayerInputTest, DebugMenuShowsAndSwitchesTheAttacks) {
    PlayerInput& input = Make();
    // A closed menu has no description at all, so callers must test the optional before using it.
    EXPECT_FALSE(PlayerInputDebugMenu::Describe(input, 720.0f));
    Key(KeyCode::F12, true);
    Frame();
    input.DisableRangedAttacking();

    std::optional<PlayerInputDebugMenu> menu = PlayerInputDebugMenu::Describe(input, 720.0f);
    ASSERT_TRUE(menu);
    // The box is 100 high and sits on the bottom edge: 720 - 100 = 620.
    EXPECT_EQ(menu->area, (Rect{30.0f, 620.0f, 200.0f, 100.0f}));
    EXPECT_STREQ(menu->label, "Press F12 to close");
    EXPECT_STREQ(menu->meleeAttack.label, "Enable Melee Attack");
    EXPECT_STREQ(menu->rangedAttack.label, "Enable Range Attack");
    EXPECT_TRUE(menu->meleeAttack.isOn);
    EXPECT_FALSE(menu->rangedAttack.isOn);

    // The description is a detached set of values. Changing a switch has no effect on the
    // component until Apply writes both switches back, so ranged attack, still off in the
    // description, stays off.
    menu->meleeAttack.isOn = false;
    menu->Apply(input);
    EXPECT_FALSE(input.MeleeAttack.Enabled());
    EXPECT_FALSE(input.RangedAttack.Enabled());
    menu->rangedAttack.isOn = true;
    menu->Apply(input);
    EXPECT_TRUE(input.RangedAttack.Enabled());
}

TEST_F(PlayerInputTest, SecondInstanceLogsTheErrorAndTheFirstStays) {
    LogRecorder log;
    PlayerInput& first = Make("First");
    auto* second = GameObject::Create("Second")->AddComponent<PlayerInput>();
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors[0], "There cannot be more than one PlayerInput script.  The instances are First and Second.");
    EXPECT_EQ(PlayerInput::Instance(), &first);

    second->SetEnabled(false);
    EXPECT_EQ(PlayerInput::Instance(), &first);
    // The slot empties instead of passing to the second instance, because that one is disabled.
    // Enabling it afterwards is what lets it claim the free slot.
    first.SetEnabled(false);
    EXPECT_EQ(PlayerInput::Instance(), nullptr);
    second->SetEnabled(true);
    EXPECT_EQ(PlayerInput::Instance(), second);
}

TEST_F(PlayerInputTest, TouchDevicePlaysByTouchWhateverTheSceneChose) {
    FakeTouch touch;
    // Touch support is announced before the component exists, and the type is then set to
    // Controller as a scene would do. One frame is enough to override that choice. The touch value
    // -0.3 comes out as direction -1.0 with a multiplier of 0.6, so the strength of the pull is
    // kept apart from its sign.
    engine_.input().SetTouchSupported(true);
    PlayerInput& input = Make();
    input.inputType = InputType::Controller;
    touch.horizontal = -0.3f;
    Frame();
    EXPECT_EQ(input.inputType, InputType::Touch);
    EXPECT_EQ(input.Horizontal.Value, -1.0f);
    EXPECT_FLOAT_EQ(input.Horizontal.horizontalMultiplier, 0.6f);
}

TEST_F(PlayerInputTest, AttackSwitchesSurviveASceneChangeThroughTheRegistry) {
    PlayerInput& before = Make("Before");
    before.SetDataSettings("PlayerInput", PersistenceType::ReadWrite);
    before.DisableMeleeAttacking();
    Frame();
    PersistentDataManager::SaveAllData();
    // A frame runs between the destruction and the new component, so that the two don't compete
    // for the single instance. The new one finds the saved switches because it uses the same key.
    Object::Destroy(before.gameObject());
    Frame();

    PlayerInput& after = Make("After");
    after.SetDataSettings("PlayerInput", PersistenceType::ReadWrite);
    Frame();
    PersistentDataManager::LoadAllData();
    Frame();
    EXPECT_FALSE(after.MeleeAttack.Enabled());
    EXPECT_TRUE(after.RangedAttack.Enabled());

    LogRecorder log;
    // Data of the wrong type must cost one warning and change nothing. The recorder is created
    // just before the call, so earlier messages don't enter the count.
    after.LoadData(Data<int>(3));
    EXPECT_EQ(log.warnings.size(), 1u);
    EXPECT_FALSE(after.MeleeAttack.Enabled());
}

TEST_F(PlayerInputTest, ScenesSetItsFieldsAndCallItsOperationsByName) {
    PlayerInput& input = Make();
    const TypeInfo* info = TypeRegistry::Find("PlayerInput");
    ASSERT_TRUE(info && info->factory);
    // Setting a field needs a context that can look up objects by name. An enum refers to none, so
    // a resolver that finds nothing is sufficient.
    struct NoObjects final : FieldContext {
        GameObject* ResolveObject(std::string_view) const override { return nullptr; }
    };
    ASSERT_TRUE(TypeRegistry::SetField(input, "inputType", 1, NoObjects{}));
    EXPECT_EQ(input.inputType, InputType::Controller);

    EXPECT_TRUE(TypeRegistry::Call(input, "DisableRangedAttacking"));
    EXPECT_FALSE(input.RangedAttack.Enabled());
    EXPECT_TRUE(TypeRegistry::Call(input, "ReleaseControl", true));
    EXPECT_FALSE(input.HaveControl());
    EXPECT_TRUE(TypeRegistry::Call(input, "GainControl"));
    EXPECT_TRUE(input.HaveControl());
}

}  // namespace
}  // namespace folio
