/*
 * Reads a fixed list of buttons, two movement axes and an aim target for the one live player.
 * GetInputs settles which device is in use, reads each control from it, then negates the movement
 * axes while inverted. Reading, gaining and releasing control all walk the list in ForEachControl,
 * so a control missing there takes part in none of them. The instance is claimed on waking or
 * enabling and given up on disabling; the attack buttons' enabled states pass through the
 * persistence record.
 */
#include "input/PlayerInput.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/PersistentDataManager.h"
#include "foundation/PlayerControls.h"
#include "input/PlayerInputDebugMenu.h"

#include <type_traits>

namespace folio {

FOLIO_REGISTER(PlayerInput) {
    type.Base<InputComponent>();
    type.Field("IsInverted", &PlayerInput::IsInverted);
    type.Field("dataSettings", &PlayerInput::dataSettings);
    type.Operation("EnableMeleeAttacking", &PlayerInput::EnableMeleeAttacking);
    type.Operation("DisableMeleeAttacking", &PlayerInput::DisableMeleeAttacking);
    type.Operation("EnableRangedAttacking", &PlayerInput::EnableRangedAttacking);
    type.Operation("DisableRangedAttacking", &PlayerInput::DisableRangedAttacking);
}

Ref<PlayerInput> PlayerInput::s_Instance;

namespace {
// The game below the input layer releases and regains the live player's controls through these.
const bool s_controlsInstalled = [] {
    // Both hooks look the instance up when called, not when installed, so they follow whichever
    // PlayerInput is live and do nothing when there is none.
    PlayerControls::release = [](bool resetValues) {
        if (PlayerInput* input = PlayerInput::Instance()) input->ReleaseControl(resetValues);
    };
    PlayerControls::gain = [] {
        if (PlayerInput* input = PlayerInput::Instance()) input->GainControl();
    };
    return true;
}();
}  // namespace

// The list mixes three types, so f must accept each of them; callers that treat them differently
// branch on the type at compile time.
template <class F>
void PlayerInput::ForEachControl(F&& f) {
    f(Pause);
    f(Interact);
    f(MeleeAttack);
    f(RangedAttack);
    f(FireMain);
    f(FireSecondary);
    f(Jump);
    f(Horizontal);
    f(Vertical);
    f(targetAxis);
}

// Players pick up whichever device is at hand: the controls follow the keyboard and mouse or the
// controller, whichever was used last. Touch mode, chosen at the start, stays. A stick or
// trigger counts as soon as it reads anything: the engine has already cut its dead zone, so a
// gentle push is a push and a resting pad's drift is nothing.
void PlayerInput::FollowActiveDevice() {
    if (inputType == InputType::Touch) return;
    bool padUsed = false;
    // Every pad button counts here, bound or not, whereas the keyboard side below looks only at
    // keys bound to a control.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        padUsed = padUsed || Input::GetPadButtonDown(static_cast<PadButton>(b));
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
        padUsed = padUsed || Input::GetPadAxis(static_cast<PadAxis>(a)) != 0.0f;
    bool keysUsed = false;
    // The aim target matches neither branch, so moving the mouse does not leave controller mode.
    // Clicking does, since the fire buttons are bound to Mouse0 and Mouse1.
    ForEachControl([&](auto& control) {
        if constexpr (std::is_same_v<std::decay_t<decltype(control)>, InputButton>)
            keysUsed = keysUsed || Input::GetKeyDown(control.key);
        else if constexpr (std::is_same_v<std::decay_t<decltype(control)>, InputAxis>)
            keysUsed = keysUsed || Input::GetKeyDown(control.positive) || Input::GetKeyDown(control.negative);
    });
    // The pad wins when both were used in the same frame; with neither used the mode stays as it
    // was.
    if (padUsed) inputType = InputType::Controller;
    else if (keysUsed) inputType = InputType::MouseAndKeyboard;
}

void PlayerInput::GetInputs(bool physicsStepHappened) {
    // Must come before the reads, so that the press that switches devices is already read from the
    // new device in this same call.
    FollowActiveDevice();
    ForEachControl([&](auto& control) {
        if constexpr (std::is_same_v<std::decay_t<decltype(control)>, InputButton>)
            control.Get(physicsStepHappened, inputType);
        else control.Get(inputType);
    });
    // Read straight from the keyboard rather than through a control, so the menu still toggles
    // after ReleaseControl.
    if (Input::GetKeyDown(KeyCode::F12)) m_DebugMenuIsOpen = !m_DebugMenuIsOpen;
    // Has to follow the reads, which deliver the values to negate: a Horizontal of 1 becomes -1.
    if (IsInverted) {
        InvertIfRead(Horizontal);
        InvertIfRead(Vertical);
    }
}

// An axis that is not getting input kept last frame's value, which was negated back then.
void PlayerInput::InvertIfRead(InputAxis& axis) {
    // Without the first test a released axis holding -1 would flip to 1 and back on successive
    // calls. The second keeps 0 from turning into negative zero.
    if (axis.GettingInput() && axis.Value != 0.0f) axis.Value = -axis.Value;
}

void PlayerInput::GainControl() {
    m_HaveControl = true;
    // The one-argument call goes to InputComponent. The using declarations in the class keep those
    // overloads visible beside the overrides of the same name, which would otherwise hide them.
    ForEachControl([this](auto& control) { GainControl(control); });
}

void PlayerInput::ReleaseControl(bool resetValues) {
    m_HaveControl = false;
    ForEachControl([this, resetValues](auto& control) { ReleaseControl(control, resetValues); });
}

void PlayerInput::SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) {
    dataSettings.dataTag = std::string(dataTag);
    dataSettings.persistenceType = persistenceType;
}

std::unique_ptr<Data<>> PlayerInput::SaveData() {
    // The order is part of the record: LoadData takes value0 as melee and value1 as ranged.
    // Swapping one side alone would exchange the two states.
    return std::make_unique<Data<bool, bool>>(MeleeAttack.Enabled(), RangedAttack.Enabled());
}

void PlayerInput::LoadData(const Data<>& data) {
    // The cast gives null when the record has another type, for example if its tag was used for
    // different data; both buttons then keep their present states.
    const auto* flags = dynamic_cast<const Data<bool, bool>*>(&data);
    if (!flags) {
        Debug::LogWarning("PlayerInput " + name() + ": the record stored under '" + dataSettings.dataTag +
                          "' is not a pair of attack flags; nothing loaded");
        return;
    }
    MeleeAttack.SetEnabled(flags->value0);
    RangedAttack.SetEnabled(flags->value1);
}

// Runs from both Awake and OnEnable, because OnDisable drops the claim and a re-enabled object has
// to take it again. Claiming twice from the same object changes nothing.
void PlayerInput::ClaimInstance() {
    PlayerInput* current = s_Instance.get();
    if (!current) {
        s_Instance = this;
        return;
    }
    if (current == this) return;
    Debug::LogError("There cannot be more than one PlayerInput script.  The instances are " + current->name() +
                    " and " + name() + ".");
}

void PlayerInput::Awake() { ClaimInstance(); }

void PlayerInput::OnEnable() {
    ClaimInstance();
    PersistentDataManager::RegisterPersister(*this);
}

void PlayerInput::OnDisable() {
    // An untagged persister never joined; asking the registry would create one needlessly.
    if (!dataSettings.dataTag.empty()) PersistentDataManager::UnregisterPersister(*this);
    // Only the holder clears the reference, so disabling a rejected second instance leaves the
    // first one reachable.
    if (s_Instance == this) s_Instance = nullptr;
}

void PlayerInput::Start() {
    if (Input::touchSupported()) inputType = InputType::Touch;
}

void PlayerInput::OnGUI() { DrawDebugMenu(*this); }

// The target is stored as given, so the caller must already have subtracted the body's position.
PlayerInput::Snapshot::Snapshot(float time, const InputButton& jump, const InputAxis& horizontal,
                                const InputAxis& vertical, const InputButton& fireMain,
                                const InputButton& fireSecondary, Vector3 target)
    : JumpDown(jump.Down),
      JumpUp(jump.Up),
      JumpHeld(jump.Held),
      HorizontalValue(horizontal.Value),
      HorizontalReceiving(horizontal.ReceivingInput),
      HorizontalMultiplier(horizontal.horizontalMultiplier),
      VerticalValue(vertical.Value),
      VerticalReceiving(vertical.ReceivingInput),
      FireMainUp(fireMain.Up),
      FireSecondaryUp(fireSecondary.Up),
      targetPosition(target),
      timeStamp(time) {}

// A Horizontal going from 0.5 to 0.51 counts as a change, while a fire button being pressed or
// held does not; only its release does.
bool PlayerInput::Snapshot::Compare(const InputButton& jump, const InputAxis& horizontal, const InputAxis& vertical,
                                    const InputButton& fireMain, const InputButton& fireSecondary) const {
    return JumpDown == jump.Down && JumpUp == jump.Up && JumpHeld == jump.Held && HorizontalValue == horizontal.Value &&
           HorizontalReceiving == horizontal.ReceivingInput &&
           HorizontalMultiplier == horizontal.horizontalMultiplier && VerticalValue == vertical.Value &&
           VerticalReceiving == vertical.ReceivingInput && FireMainUp == fireMain.Up &&
           FireSecondaryUp == fireSecondary.Up;
}

}  // namespace folio
