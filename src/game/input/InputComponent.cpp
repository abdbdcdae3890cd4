#include "input/InputComponent.h"

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace folio {

FOLIO_REGISTER(InputComponent) {
    // Controls are read before any component acts on them, so that a press is seen in its own
    // frame wherever a page lists the reader.
    type.UpdateOrder(UpdateOrders::k_InputReaders);
    type.Field("inputType", &InputComponent::inputType);
    type.Operation("GainControl", static_cast<void (InputComponent::*)()>(&InputComponent::GainControl));
    type.Operation("ReleaseControl", static_cast<void (InputComponent::*)(bool)>(&InputComponent::ReleaseControl));
}

void InputComponent::FixedUpdate() { m_PhysicsStepHappened = true; }

void InputComponent::Update() {
    const bool physicsStepHappened = m_PhysicsStepHappened || Mathf::Approximately(Time::timeScale(), 0.0f);
    GetInputs(physicsStepHappened);
    m_PhysicsStepHappened = false;
}

void InputComponent::ReleaseControl(InputButton& button, bool resetValues) {
    StartCoroutine(button.ReleaseControl(resetValues));
}

}  // namespace folio
