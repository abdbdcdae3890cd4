#pragma once
// A small behaviour-tree library: nodes that are ticked, usually once per frame, and answer
// whether they succeeded, failed or are still running. The tree keeps its place between ticks
// in the nodes themselves, so a tick costs a few virtual calls and no allocation.
//
//     Root root;
//     ConditionalBranch& chase = root.Add<ConditionalBranch>([&] { return enemy.Target(); });
//     chase.Add<Call>([&] { enemy.OrientToTarget(); });
//     chase.Add<Trigger>(animator, "Shooting");
//     chase.Add<WaitForAnimatorState>(animator, "Attack");
//     root.Add<ConditionalBranch>([&] { return !enemy.Target(); }).Add<Call>([&] { enemy.Scan(); });
//     // each frame:
//     root.Tick();
//
// Semantics:
// - Root: ticks its children in order from the one that was running. A child that continues
//   ends the tick and is ticked again on the next one; a child that finishes (success or
//   failure) hands on to the next child within the same tick. After the last child the root
//   starts over at the first, on the next tick.
// - ConditionalBranch: on its first tick it evaluates its condition once; false fails the
//   branch at once. True runs its children as a sequence that finishes at most one child per
//   tick (five children take at least five ticks); the condition is not evaluated again until
//   the branch has finished. A child that fails fails the branch.
// - Call: invokes a function and succeeds.
// - Trigger: sets an animator trigger and succeeds (also when the animator is gone).
// - WaitForAnimatorState: succeeds once the current state of an animator layer has the given
//   name (its own or its full path); continues otherwise, and fails once the animator is gone.
//
// Node references returned by Add stay valid as long as the parent node lives.

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folio::bt {

enum class NodeState { Success, Failure, Continue };

class Node {
public:
    virtual ~Node() = default;
    virtual NodeState Tick() = 0;
};

// A node with children, ticked in the order they were added.
class Composite : public Node {
public:
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto node = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *node;
        m_children.push_back(std::move(node));
        return added;
    }
    size_t childCount() const { return m_children.size(); }
    // The child the next tick starts with.
    size_t nextChild() const { return m_next; }

protected:
    std::vector<std::unique_ptr<Node>> m_children;
    size_t m_next = 0;
};

class Root : public Composite {
public:
    // Continue while a child runs or more children are to come; Success when the tick passed
    // the last child (the next tick starts over). An empty root succeeds at once.
    NodeState Tick() override;
};

class ConditionalBranch : public Composite {
public:
    explicit ConditionalBranch(std::function<bool()> condition) : m_condition(std::move(condition)) {}
    // Failure when the condition is false (or a child failed); Continue while children remain;
    // Success on the tick its last child finishes.
    NodeState Tick() override;
    // The condition was true and the branch has not finished yet.
    bool running() const { return m_running; }

private:
    NodeState Finish(NodeState result);

    std::function<bool()> m_condition;
    bool m_running = false;
};

class Call : public Node {
public:
    explicit Call(std::function<void()> call) : m_call(std::move(call)) {}
    NodeState Tick() override {
        m_call();
        return NodeState::Success;
    }

private:
    std::function<void()> m_call;
};

class Trigger : public Node {
public:
    Trigger(Animator* animator, std::string_view trigger)
        : m_animator(animator), m_trigger(Animator::StringToHash(trigger)) {}
    NodeState Tick() override;

private:
    Ref<Animator> m_animator;
    int m_trigger;
};

class WaitForAnimatorState : public Node {
public:
    WaitForAnimatorState(Animator* animator, std::string_view state, int layer = 0)
        : m_animator(animator), m_state(state), m_stateHash(Animator::StringToHash(state)), m_layer(layer) {}
    NodeState Tick() override;

private:
    Ref<Animator> m_animator;
    std::string m_state;
    int m_stateHash;
    int m_layer;
};

}  // namespace folio::bt
