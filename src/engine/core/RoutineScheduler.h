#pragma once
// Runs started routines and resumes them at the points of the frame loop their waits name.

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace folio {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs `routine` up to its first wait; keeps it if it did not finish.
    Coroutine Start(Component* owner, Routine routine);
    void Stop(const Coroutine& routine);
    // Every routine of `owner` (its object was deactivated or destroyed).
    void StopAll(const Component* owner);

    // Resume points of the frame loop.
    void ResumeFixed();
    // After the updates: routines waiting a frame, for time, for a routine or a condition.
    void ResumeFrame(double time, double unscaledTime, long long frame);
    void ResumeEndOfFrame();

    size_t runningCount() const;

private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);
    void ResumeWaitersOf(const RoutineState& finished);
    template <class Pred>
    void ResumeWhere(Pred&& ready);

    std::vector<std::shared_ptr<RoutineState>> m_routines;
};

}  // namespace folio
