/*
 * Drives coroutines through a list of shared states. When a routine suspends, its awaitable stamps
 * a Wait into the promise; each resume pass tests those waits and resumes the ones that are due. A
 * routine that ends has its frame destroyed and its waiters resumed in the same call, while its
 * list entry stays, marked done, until the end of a later pass. The `running` flag keeps a routine
 * from being resumed or destroyed while it is executing.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace folio {

// Rethrowing is how the exception's type is recovered. It is swallowed after logging, so the
// coroutine goes on to its final suspend and Resume ends it like one that returned, waking its
// waiters.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogException(std::string("routine failed: ") + e.what());
    } catch (...) {
        Debug::LogException("routine failed with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

void detail::BeginWait(Routine::Handle h, WaitKind kind, double seconds) {
    Wait& w = h.promise().wait;
    w.kind = kind;
    w.frame = Time::frameCount();
    w.other.reset();
    w.predicate = nullptr;
    if (kind == WaitKind::Seconds) w.until = Time::timeAsDouble() + seconds;
    else if (kind == WaitKind::Realtime) w.until = Time::unscaledTimeAsDouble() + seconds;
}

void Coroutine::await_suspend(Routine::Handle h) const noexcept {
    detail::BeginWait(h, WaitKind::Routine, 0);
    // Set after BeginWait, which clears `other` and `predicate` left from an earlier wait.
    h.promise().wait.other = m_state;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    detail::BeginWait(h, WaitKind::Predicate, 0);
    h.promise().wait.predicate = predicate;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : m_routines)
        if (s->handle) s->handle.destroy();
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.Release();
    s->owner = owner;
    if (!s->handle) {
        s->done = true;
        return Coroutine(s);
    }
    // Listed before its first run, so a StopAll made from inside that run already finds it.
    m_routines.push_back(s);
    Resume(s);
    return Coroutine(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    // Marked done before the frame goes, because destroying it runs the destructors of the
    // routine's locals, and these may look at the state. The routine must be suspended here:
    // destroying an executing coroutine is undefined.
    s.done = true;
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->running) return;
    s->handle.promise().wait.kind = WaitKind::None;
    s->running = true;
    s->handle.resume();
    s->running = false;
    // The final suspend keeps the frame alive, so `done()` can still be asked here and Finish is
    // what frees it.
    if (!s->handle.done() && !s->stopRequested) return;
    Finish(*s);
    ResumeWaitersOf(*s);
}

// A routine that awaits another goes on as soon as that one ends, as after a call, rather
// than a frame later.
void RoutineScheduler::ResumeWaitersOf(const RoutineState& finished) {
    // Indexed, with the size read again each time, because a resumed routine may start others and
    // reallocate the list. If A awaits B and B awaits C, the end of C resumes B, and should B end
    // too, the nested call resumes A.
    for (size_t i = 0; i < m_routines.size(); ++i) {
        std::shared_ptr<RoutineState> s = m_routines[i];
        if (s->done || s->running) continue;
        const Wait& w = s->handle.promise().wait;
        if (w.kind == WaitKind::Routine && w.other.get() == &finished) Resume(s);
    }
}

void RoutineScheduler::Stop(const Coroutine& routine) {
    const auto& s = routine.state();
    if (!s || s->done) return;
    // A routine stopping itself runs on to its next wait or its end, where Resume finishes it. A
    // suspended one is destroyed at once, and its waiters go on at the next ResumeFrame, which
    // sees it done.
    if (s->running) s->stopRequested = true;  // finished when it next suspends
    else Finish(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& s : m_routines)
        if (s->owner == owner && !s->done) Stop(Coroutine(s));
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred&& ready) {
    // Routines started while resuming have already run to their first wait; they are not
    // looked at again in this pass.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = m_routines[i];
        if (!s->done && !s->running && ready(s->handle.promise().wait)) Resume(s);
    }
    // Erased only after the loop, since removing entries earlier would shift the indices still to
    // be visited.
    std::erase_if(m_routines, [](const auto& s) { return s->done; });
}

void RoutineScheduler::ResumeFixed() {
    ResumeWhere([](const Wait& w) { return w.kind == WaitKind::FixedUpdate; });
}

void RoutineScheduler::ResumeFrame(double time, double unscaledTime, long long frame) {
    ResumeWhere([&](const Wait& w) {
        switch (w.kind) {
            // A wait begun in frame 10 is passed over when `frame` is 10 and resumes at 11.
            case WaitKind::NextFrame: return w.frame < frame;
            case WaitKind::Seconds: return time >= w.until;
            case WaitKind::Realtime: return unscaledTime >= w.until;
            case WaitKind::Routine: return !w.other || w.other->done;
            case WaitKind::Predicate: return !w.predicate || w.predicate();
            default: return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const Wait& w) { return w.kind == WaitKind::EndOfFrame; });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace folio
