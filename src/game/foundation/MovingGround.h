#pragma once
// Ground that moves by itself (a moving platform). A character standing on it judges its own
// rise and fall relative to it, so that riding a platform up still counts as standing.

#include "engine/core/Math.h"

namespace folio {

class MovingGround {
public:
    // The displacement of the ground in the last physics step, world units.
    virtual Vector2 StepDisplacement() const = 0;

protected:
    ~MovingGround() = default;
};

}  // namespace folio
