#pragma once
// State callbacks: objects attached to states of an animator controller that hear when their
// state is entered, updated and left. Each Animator creates its own instances from the type
// names in its controller asset, so a callback may keep per-figure data. See Animator.h for
// exactly when each call happens.
//
//     class LocomotionSMB : public StateMachineBehaviour { ... };
//     FOLIO_REGISTER_BEHAVIOUR(LocomotionSMB);  // in LocomotionSMB.cpp
//
// The game binds its callbacks to its components through Animator::GetBehaviours<T>().

#include "engine/animation/AnimatorStateInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace folio {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // Once, when the animator creates the callback: the keys of its entry in the asset other than
    // "type" (an empty object for an entry given as a bare type name).
    virtual void Configure(const nlohmann::json& /*settings*/) {}

    // `info` describes the state this callback is attached to; `layer` is its layer index.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
};

// State callback types by name.
class StateMachineBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    template <class T>
    static void Register(std::string_view typeName) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        Add(typeName, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
    // A second registration under the same name replaces the first.
    static void Add(std::string_view typeName, Factory factory);
    static bool Contains(std::string_view typeName);
    // A new callback of that type; null when the name is not registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);
};

namespace detail {
template <class T>
struct BehaviourRegistrar {
    explicit BehaviourRegistrar(const char* name) { StateMachineBehaviourRegistry::Register<T>(name); }
};
}  // namespace detail

// Registers T under its own name from a static initialiser; use once, in T's .cpp file.
#define FOLIO_REGISTER_BEHAVIOUR(T) \
    static const ::folio::detail::BehaviourRegistrar<T> folio_behaviour_registrar_##T { #T }

}  // namespace folio
