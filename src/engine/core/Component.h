#pragma once
// Behaviour attached to a GameObject. The engine calls the lifecycle hooks below; a component
// overrides the ones it needs. Inactive objects and disabled components get no calls except
// Awake (on the object's first activation) and OnDestroy.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace folio {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct TypeInfo;

// Hooks that are called only on components whose type overrides them (see k_HooksOf), so that a
// pass reaches the few that listen.
namespace ComponentHooks {
inline constexpr unsigned k_Gui = 1;        // OnGUI
inline constexpr unsigned k_Collision = 2;  // OnCollisionEnter2D, Stay, Exit
inline constexpr unsigned k_Trigger = 4;    // OnTriggerEnter2D, Stay, Exit
inline constexpr unsigned k_All = 7;
}  // namespace ComponentHooks

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Disabled components get no updates; OnEnable / OnDisable run on the changes while the
    // object is active.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type of this component, or null for an unregistered type.
    const TypeInfo* typeInfo() const;
    // The ComponentHooks its type overrides; all of them for a component made where its type
    // could not be seen (neither AddComponent<T> nor a registered type's factory).
    unsigned hooks() const { return m_hooks; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines (see Routine.h). The routine runs at once up to its first wait.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Timed calls of a bindable operation by name (with no argument), in scaled game time.
    // They keep running while the component is disabled and stop when it is destroyed.
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    // Lifecycle, in the order the frame loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, after each physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Rendering callbacks.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnGUI() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnParticleSystemStopped() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_gameObject = nullptr;
    mutable const TypeInfo* m_typeInfo = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;              // OnEnable ran and OnDisable has not yet
    int m_updateSlot = -1;                     // index in the engine's update list, -1 when not listed
    int m_updateOrder = 0;                     // the update list it is in (its type's update order)
    unsigned m_hooks = ComponentHooks::k_All;  // what its type overrides, all while unknown
};

// Which of those hooks T overrides; a component of T is called only for those. The engine lists
// one with k_Gui in its GuiRegistry while it is enabled.
template <class T>
inline constexpr unsigned k_HooksOf =
    (std::is_same_v<decltype(&T::OnGUI), void (Component::*)()> ? 0u : ComponentHooks::k_Gui) |
    (std::is_same_v<decltype(&T::OnCollisionEnter2D), void (Component::*)(const Collision2D&)> &&
             std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)> &&
             std::is_same_v<decltype(&T::OnCollisionExit2D), void (Component::*)(const Collision2D&)>
         ? 0u
         : ComponentHooks::k_Collision) |
    (std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D*)> &&
             std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D*)> &&
             std::is_same_v<decltype(&T::OnTriggerExit2D), void (Component::*)(Collider2D*)>
         ? 0u
         : ComponentHooks::k_Trigger);

}  // namespace folio

#include "engine/core/GameObject.h"
