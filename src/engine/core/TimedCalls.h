#pragma once
// Calls of bindable operations by name after a delay, once or repeating, in scaled game time.

#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace folio {

class Component;

class TimedCalls {
public:
    // repeatSeconds < 0: once.
    void Add(Component* target, std::string_view operation, float delaySeconds, float repeatSeconds);
    void Cancel(const Component* target, std::string_view operation);
    void CancelAll(const Component* target);
    bool IsPending(const Component* target, std::string_view operation) const;
    // Runs every call that is due at `time`, in order of due time then of adding.
    void RunDue(double time);

private:
    struct Call {
        Ref<Component> target;
        const Component* owner;
        std::string operation;
        double due;
        float repeat;
        long long order;
        bool cancelled = false;
    };
    std::vector<Call> m_calls;
    long long m_nextOrder = 0;
};

}  // namespace folio
