#pragma once
// Base of the components that own a set of controls and read them once per frame. Each frame
// the subclass's GetInputs learns whether a physics step has run since the previous frame's
// read, which is what the buttons' frame/physics-step latching keys on. While the game is
// paused (time scale 0) no step ever runs, so every frame then counts as after a step and reads
// fresh values.
//
// Input components update before the game's other components in every frame (their registered
// update order), so whatever reads their controls in Update sees this frame's presses, however
// the scene lists its objects.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "input/InputAxis.h"
#include "input/InputButton.h"
#include "input/InputTypes.h"
#include "input/InputtargetAxis.h"

namespace folio {

class InputComponent : public Component {
    FOLIO_TYPE(InputComponent)
public:
    // Set in the scene.
    InputType inputType = InputType::MouseAndKeyboard;

    // Notes the physics step.
    void FixedUpdate() final;
    // Reads the controls.
    void Update() final;

    // Reads every control once; `physicsStepHappened` as described above.
    virtual void GetInputs(bool physicsStepHappened) = 0;
    // Resumes reading every control.
    virtual void GainControl() = 0;
    // Stops reading every control; with `resetValues` they also let go (see the helpers).
    virtual void ReleaseControl(bool resetValues) = 0;

protected:
    void GainControl(InputButton& button) { button.GainControl(); }
    void GainControl(InputAxis& axis) { axis.GainControl(); }
    void GainControl(InputtargetAxis& target) { target.GainControl(); }
    // A button let go with `resetValues` reports Up for one more frame if it was going down;
    // the routine that clears it runs on this component.
    void ReleaseControl(InputButton& button, bool resetValues);
    void ReleaseControl(InputAxis& axis, bool resetValues) { axis.ReleaseControl(resetValues); }
    void ReleaseControl(InputtargetAxis& target, bool resetValues) { target.ReleaseControl(resetValues); }

private:
    bool m_PhysicsStepHappened = false;
};

}  // namespace folio
