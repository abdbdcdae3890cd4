#pragma once
// Events with code listeners and persistent bindings from data. A binding names a target object,
// a component type on it and a bindable operation, with an optional constant argument; without
// one, an event of a single bool, int, float or string argument passes its own value.

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace folio {

struct EventBinding {
    Ref<GameObject> target;
    std::string component;  // registered type name
    std::string operation;
    bool hasArgument = false;
    OperationArg argument;

    // Calls the operation with `dynamicArg` unless the binding has its own argument. A target
    // that is gone or lacks the component logs a warning and does nothing.
    void Fire(const OperationArg& dynamicArg) const;
};

namespace detail {
template <class... Args>
OperationArg ToOperationArg(const Args&... args) {
    if constexpr (sizeof...(Args) != 1) {
        return std::monostate{};
    } else {
        const auto& a = (args, ...);
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, bool>) return a;
        else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return static_cast<int>(a);
        else if constexpr (std::is_floating_point_v<A>) return static_cast<float>(a);
        else if constexpr (std::is_convertible_v<A, std::string>) return std::string(a);
        else if constexpr (std::is_convertible_v<A, Object*>) return static_cast<Object*>(a);
        else return std::monostate{};
    }
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        m_listeners.push_back({++m_nextId, std::move(listener)});
        return m_nextId;
    }
    void RemoveListener(int id) {
        for (auto& l : m_listeners)
            if (l.id == id) l.fn = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : m_listeners) l.fn = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& l : m_listeners) n += l.fn ? 1 : 0;
        return n;
    }

    // Code listeners in order of adding, then the bindings in data order. Listeners added
    // during the call run from the next call on.
    void Invoke(Args... args) {
        ++m_invokeDepth;
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i)
            if (m_listeners[i].fn) {
                auto fn = m_listeners[i].fn;  // a listener may remove itself
                fn(args...);
            }
        // A listener may invoke the event again: only the outermost call may close the gaps,
        // or the calls further out would index past the end.
        if (--m_invokeDepth == 0) std::erase_if(m_listeners, [](const Entry& e) { return !e.fn; });
        if (!bindings.empty()) {
            const OperationArg arg = detail::ToOperationArg(args...);
            for (const auto& b : std::vector<EventBinding>(bindings)) b.Fire(arg);
        }
    }

    // Persistent bindings, set from data.
    std::vector<EventBinding> bindings;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 0;
    int m_invokeDepth = 0;
};

}  // namespace folio
