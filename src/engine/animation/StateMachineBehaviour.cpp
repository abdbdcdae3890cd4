/*
 * Keeps one process-wide table from type names to factories: static registrars fill it through
 * Add, and Create looks a name up and runs its factory, so each call yields a fresh instance owned
 * by the caller.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include <map>

namespace folio {

namespace {
// Function-local so that registrations from other files' static initialisers find it built.
std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviourRegistry::Factory, std::less<>> s_factories;
    return s_factories;
}
}  // namespace

void StateMachineBehaviourRegistry::Add(std::string_view typeName, Factory factory) {
    // The name is copied into the key, so the caller's view need not outlive this call.
    Factories().insert_or_assign(std::string(typeName), std::move(factory));
}

bool StateMachineBehaviourRegistry::Contains(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

}  // namespace folio
