/*
 * Carries out a component's enable and disable transitions and forwards the rest: identity to its
 * GameObject, routines and timed calls to the engine's schedulers, with this component passed as
 * the owner. SetEnabled is the part with state, keeping the flags, the engine's update list and
 * the OnEnable and OnDisable hooks in step.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimedCalls.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

Component::~Component() {
    // Normally taken out as it was disabled; this covers a component freed without that.
    if ((m_hooks & ComponentHooks::k_Gui) && Engine::Exists()) Engine::Instance().Disabled(this);
}

// These accessors need a component already attached to an object; m_gameObject is still null in a
// constructor.
Transform* Component::transform() const { return m_gameObject->transform(); }
const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }

const TypeInfo* Component::typeInfo() const {
    // typeid gives the most derived type, so one lookup here serves every subclass. A found type
    // is cached, while a null result is looked up again on the next call.
    if (!m_typeInfo) m_typeInfo = TypeRegistry::Find(std::type_index(typeid(*this)));
    return m_typeInfo;
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // On an inactive object, or before Awake, the new flag is stored and no hook runs.
    if (!m_gameObject->activeInHierarchy() || !m_awoken) return;
    Engine& engine = Engine::Instance();
    const Engine::DispatchScope scope;
    if (enabled) {
        // Set before OnEnable runs, so that a component disabling itself in there still gets its
        // OnDisable.
        m_enabledCalled = true;
        engine.Enabling(this);
        OnEnable();
        // Start runs once per component: one that has started goes straight back to updates, a new
        // one is queued for Start first.
        if (m_started) engine.ListForUpdates(this);
        else engine.QueueStart(this);
    } else {
        engine.UnlistForUpdates(this);
        // OnDisable answers an earlier OnEnable, so it is skipped when none is outstanding.
        if (m_enabledCalled) {
            m_enabledCalled = false;
            engine.Disabled(this);
            OnDisable();
        }
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    return Engine::Instance().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) { Engine::Instance().routines().Stop(routine); }

void Component::StopAllCoroutines() { Engine::Instance().routines().StopAll(this); }

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // The negative repeat interval marks a call that runs once.
    Engine::Instance().timedCalls().Add(this, operation, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    Engine::Instance().timedCalls().Add(this, operation, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() { Engine::Instance().timedCalls().CancelAll(this); }

void Component::CancelInvoke(std::string_view operation) { Engine::Instance().timedCalls().Cancel(this, operation); }

bool Component::IsInvoking(std::string_view operation) const {
    return Engine::Instance().timedCalls().IsPending(this, operation);
}

}  // namespace folio
