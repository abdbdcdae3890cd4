#pragma once
// Resumable routines, written as C++ coroutines:
//
//     Routine Blink() {
//         for (int i = 0; i < 3; ++i) {
//             sprite->enabled = !sprite->enabled;
//             co_await WaitForSeconds(0.1f);
//         }
//     }
//     StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then resumes on the main thread at the point of
// the frame loop its wait names. Routines belong to the component that started them: they stop
// when it is destroyed or its object is deactivated, and can be stopped through the handle.

#include <coroutine>
#include <functional>
#include <memory>

namespace folio {

class Component;
struct RoutineState;

enum class WaitKind {
    None,         // running or finished
    NextFrame,    // after the next frame's updates
    Seconds,      // scaled game time reached `until`
    Realtime,     // unscaled time reached `until`
    FixedUpdate,  // after the next physics step
    EndOfFrame,   // after this frame's rendering
    Routine,      // another routine has finished
    Predicate,    // `predicate` returns true (checked after each frame's updates)
};

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;
    long long frame = 0;  // frame in which the wait began
    std::shared_ptr<RoutineState> other;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

private:
    Handle m_handle;
};

// Shared state of one started routine: the scheduler's entry and the handle callers keep.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

// What StartCoroutine returns: stops the routine, tells whether it finished, and can be
// awaited by another routine (`co_await StartCoroutine(Other())`).
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : m_state(std::move(s)) {}
    bool IsRunning() const { return m_state && !m_state->done; }
    explicit operator bool() const { return m_state != nullptr; }
    const std::shared_ptr<RoutineState>& state() const { return m_state; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> m_state;
};

namespace detail {
// Stamps the wait into the suspending routine's promise. Waits are measured from the moment a
// routine suspends, so one wait object can be awaited again and again, each time afresh.
void BeginWait(Routine::Handle h, WaitKind kind, double seconds);
}  // namespace detail

// Base of the simple awaitables: never ready, so even a zero wait lasts until its resume point.
template <WaitKind K>
struct BasicWait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::BeginWait(h, K, seconds); }
    void await_resume() const noexcept {}
};

// Resume after the next frame's updates.
struct NextFrame : BasicWait<WaitKind::NextFrame> {};
// Resume once `seconds` of scaled game time have passed.
struct WaitForSeconds : BasicWait<WaitKind::Seconds> {
    explicit WaitForSeconds(float s) { seconds = s; }
};
// Resume once `seconds` of unscaled time have passed (runs while paused).
struct WaitForSecondsRealtime : BasicWait<WaitKind::Realtime> {
    explicit WaitForSecondsRealtime(float s) { seconds = s; }
};
// Resume after the next physics step.
struct WaitForFixedUpdate : BasicWait<WaitKind::FixedUpdate> {};
// Resume after this frame has been rendered.
struct WaitForEndOfFrame : BasicWait<WaitKind::EndOfFrame> {};

// Resume once `predicate` returns true; checked after each frame's updates.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace folio
