#pragma once
// Base of everything the engine owns by name and instance id: scene objects and components.
// Other code keeps an object across frames only through a Ref<T>, which reads as null once the
// target has been destroyed.

#include <memory>
#include <string>
#include <string_view>

namespace folio {

class Object;

namespace detail {
// Shared between an object and every Ref to it; the object clears `target` when it dies.
struct Lifeline {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return m_instanceId; }
    // Destroy was called; the object is still usable until the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }

    virtual const std::string& name() const = 0;

    // Destroys the object at the end of the current frame (a game object with its children
    // and components; a component alone). Safe to call more than once and from any callback.
    // `delaySeconds` > 0 waits that much scaled game time first.
    static void Destroy(Object* object, float delaySeconds = 0.0f);

    const std::shared_ptr<detail::Lifeline>& lifeline() const { return m_lifeline; }

protected:
    friend class Engine;
    void MarkDestroyRequested() { m_destroyRequested = true; }

private:
    std::shared_ptr<detail::Lifeline> m_lifeline;
    int m_instanceId;
    bool m_destroyRequested = false;
};

// Weak handle to an engine object. Copyable and cheap; reads as null after the target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    Ref(T* target) {        // NOLINT: implicit, like a pointer
        if (target) m_life = static_cast<const Object*>(target)->lifeline();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT: implicit upcast

    T* get() const {
        if (!m_life || !m_life->target) return nullptr;
        return static_cast<T*>(m_life->target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { m_life.reset(); }

private:
    std::shared_ptr<detail::Lifeline> m_life;
};

}  // namespace folio
