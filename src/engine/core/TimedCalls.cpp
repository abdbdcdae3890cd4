/*
 * Keeps a list of delayed and repeating operations on components and runs the due ones by name
 * through TypeRegistry. Cancelling only marks an entry; RunDue erases marked ones at its end, so
 * indices stay valid while calls run.
 */
#include "engine/core/TimedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace folio {

void TimedCalls::Add(Component* target, std::string_view operation, float delaySeconds, float repeatSeconds) {
    m_calls.push_back(Call{Ref<Component>(target), target, std::string(operation),
                           Time::timeAsDouble() + std::max(0.0f, delaySeconds), repeatSeconds, m_nextOrder++});
}

void TimedCalls::Cancel(const Component* target, std::string_view operation) {
    for (auto& c : m_calls)
        if (c.owner == target && c.operation == operation) c.cancelled = true;
}

void TimedCalls::CancelAll(const Component* target) {
    for (auto& c : m_calls)
        if (c.owner == target) c.cancelled = true;
}

bool TimedCalls::IsPending(const Component* target, std::string_view operation) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == target && c.target && c.operation == operation;
    });
}

void TimedCalls::RunDue(double time) {
    // Indices rather than pointers, because a call may Add and reallocate m_calls. Calls added
    // meanwhile wait for the next RunDue.
    std::vector<size_t> due;
    for (size_t i = 0; i < m_calls.size(); ++i)
        if (!m_calls[i].cancelled && m_calls[i].due <= time) due.push_back(i);
    // Equal due times run in the order they were added.
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        return m_calls[a].due != m_calls[b].due ? m_calls[a].due < m_calls[b].due : m_calls[a].order < m_calls[b].order;
    });
    // Calls may add or cancel calls; copy what each needs before calling.
    for (size_t idx : due) {
        Call& c = m_calls[idx];
        if (c.cancelled) continue;
        Component* target = c.target.get();
        const std::string op = c.operation;
        // Settled before the call, so the operation can cancel or re-add itself. A repeat runs
        // once per RunDue: due 1.0, repeat 0.5, time 2.2 runs once and is next due at 1.5.
        if (c.repeat > 0) c.due += c.repeat;
        else c.cancelled = true;
        if (!target) {
            m_calls[idx].cancelled = true;
            continue;
        }
        TypeRegistry::Call(*target, op);
    }
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled || !c.target; });
}

}  // namespace folio
