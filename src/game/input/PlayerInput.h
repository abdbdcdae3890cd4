#pragma once
// The live player's controls: one per game, reached through PlayerInput::Instance(). It reads
// keyboard and mouse, a controller or the touch controls once per frame (touch is chosen by
// itself on devices that have a touch screen) and hands the player body its buttons and axes.
// Pausing, dying, failing a level and scene transitions take control away and give it back;
// while the game's gravity is inverted the movement axes are negated, so that "right" on the
// screen stays right for the player. F12 opens a debug menu in every input mode.
//
// The melee and ranged attack buttons' enabled states carry over scene loads through the
// persistence registry.

#include "engine/core/Object.h"
#include "foundation/DataPersister.h"
#include "input/InputComponent.h"
#include "input/PlayerInputBase.h"

namespace folio {

class PlayerInput final : public InputComponent, public PlayerInputBase, public IDataPersister {
    FOLIO_TYPE(PlayerInput)
public:
    // One recorded input state; see below.
    struct Snapshot;

    // The live instance, or null.
    static PlayerInput* Instance() { return s_Instance.get(); }

    // Set while gravity is inverted: Horizontal and Vertical read negated.
    bool IsInverted = false;

    InputButton Pause{KeyCode::Escape, XboxControllerButtons::Menu};
    InputButton Interact{KeyCode::E, XboxControllerButtons::Y};
    InputButton MeleeAttack{KeyCode::K, XboxControllerButtons::X};
    InputButton RangedAttack{KeyCode::O, XboxControllerButtons::B};
    InputButton FireMain{KeyCode::Mouse0, XboxControllerButtons::LeftBumper, TouchAxes::MainFire};
    InputButton FireSecondary{KeyCode::Mouse1, XboxControllerButtons::RightBumper, TouchAxes::SecondaryFire};
    InputButton Jump{KeyCode::Space, XboxControllerButtons::A, TouchAxes::VerticalAxis};
    InputAxis Horizontal{KeyCode::D, KeyCode::A, XboxControllerAxes::LeftstickHorizontal, TouchAxes::HorizontalAxis};
    InputAxis Vertical{KeyCode::W, KeyCode::S, XboxControllerAxes::LeftstickVertical, TouchAxes::VerticalAxis};
    InputtargetAxis targetAxis{XboxControllerAxes::RightstickHorizontal, XboxControllerAxes::RightstickVertical};

    // Tag and persistence type under which the attack buttons' states are kept; set in the scene.
    DataSettings dataSettings;

    // False between ReleaseControl and GainControl.
    bool HaveControl() const { return m_HaveControl; }
    // Toggled by F12.
    bool DebugMenuIsOpen() const { return m_DebugMenuIsOpen; }

    const InputButton& GetJump() const override { return Jump; }
    const InputAxis& GetHorizontal() const override { return Horizontal; }
    const InputAxis& GetVertical() const override { return Vertical; }
    const InputButton& GetFireMain() const override { return FireMain; }
    const InputButton& GetFireSecondary() const override { return FireSecondary; }
    // targetAxis's point; with a controller a direction of length 20, not a point.
    Vector3 GetTargetPosition() const override { return targetAxis.targetPoint(); }

    void GetInputs(bool physicsStepHappened) override;
    // Switches between keyboard-and-mouse and controller to whichever was used this frame: a
    // key or pad button going down, or a pad axis past the dead zone.
    void FollowActiveDevice();
    // Gives back or takes away every control, in a fixed order (Pause first). A caller that
    // wants only the pause key to keep working calls Pause.GainControl() right after releasing.
    void GainControl() override;
    void ReleaseControl(bool resetValues) override;

    void EnableMeleeAttacking() { MeleeAttack.Enable(); }
    void DisableMeleeAttacking() { MeleeAttack.Disable(); }
    void EnableRangedAttacking() { RangedAttack.Enable(); }
    void DisableRangedAttacking() { RangedAttack.Disable(); }

    // Persistence: the record is a pair of flags, MeleeAttack enabled then RangedAttack enabled.
    DataSettings GetDataSettings() override { return dataSettings; }
    void SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) override;
    std::unique_ptr<Data<>> SaveData() override;
    void LoadData(const Data<>& data) override;

    // A second instance logs an error and leaves the first one in place.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Devices with a touch screen play by touch, whatever the scene chose.
    void Start() override;
    // Draws the debug menu while it is open.
    void OnGUI() override;

private:
    using InputComponent::GainControl;
    using InputComponent::ReleaseControl;

    // The controls in the order they are read, gained and released.
    template <class F>
    void ForEachControl(F&& f);
    void ClaimInstance();
    void InvertIfRead(InputAxis& axis);

    static Ref<PlayerInput> s_Instance;

    bool m_HaveControl = true;
    bool m_DebugMenuIsOpen = false;
};

// The part of the live controls that replays a run: what the player body reads of the jump,
// the two movement axes and the fire releases, with the aim target relative to the body and
// the moment it was seen. The vertical axis's multiplier and the fire buttons' Down and Held
// are left out: the body never reads them.
struct PlayerInput::Snapshot {
    bool JumpDown = false;
    bool JumpUp = false;
    bool JumpHeld = false;
    float HorizontalValue = 0;
    bool HorizontalReceiving = false;
    float HorizontalMultiplier = 0;
    float VerticalValue = 0;
    bool VerticalReceiving = false;
    bool FireMainUp = false;
    bool FireSecondaryUp = false;
    // Aim target minus the body's position, world units.
    Vector3 targetPosition;
    // Seconds of scaled game time since the recording began.
    float timeStamp = 0;

    Snapshot() = default;
    // Copies the recorded states of the given controls.
    Snapshot(float time, const InputButton& jump, const InputAxis& horizontal, const InputAxis& vertical,
             const InputButton& fireMain, const InputButton& fireSecondary, Vector3 targetPosition);

    // True when every recorded state but the aim target and the time equals the given
    // controls' (floats exactly), so a moved aim alone is no change.
    bool Compare(const InputButton& jump, const InputAxis& horizontal, const InputAxis& vertical,
                 const InputButton& fireMain, const InputButton& fireSecondary) const;
};

}  // namespace folio
