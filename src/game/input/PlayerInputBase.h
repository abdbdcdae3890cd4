#pragma once
// How a player body reads its controls: the live player reads the device through PlayerInput,
// a replay clone reads recorded input. The returned buttons and axes belong to the implementer
// and stay the same objects for its whole lifetime, so a body may keep the references; their
// state changes every frame and is read afresh each time.

#include "engine/core/Math.h"
#include "input/InputAxis.h"
#include "input/InputButton.h"

namespace folio {

class PlayerInputBase {
public:
    virtual ~PlayerInputBase() = default;

    virtual const InputButton& GetJump() const = 0;
    virtual const InputAxis& GetHorizontal() const = 0;
    virtual const InputAxis& GetVertical() const = 0;
    virtual const InputButton& GetFireMain() const = 0;
    virtual const InputButton& GetFireSecondary() const = 0;
    // The point the character aims at, world units (z = 0).
    virtual Vector3 GetTargetPosition() const = 0;
};

}  // namespace folio
