#pragma once
// The smallest page the player tests need: a long floor whose top is at y = 0 on the "Platform"
// layer, the player's input and Juno from the game's templates. Build it inside a running Engine.

#include "support/PlatformBox.h"

#include "engine/core/Template.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"

namespace folio::testsupport {

struct JunoOnAFloor {
    PlayerInput* input = nullptr;
    PlayerCharacter* juno = nullptr;

    explicit JunoOnAFloor(float floorWidth = 80, Vector3 at = {}) {
        input = Instantiate(Template::Load("PlayerInput"))->GetComponent<PlayerInput>();
        MakeFloor(floorWidth);
        juno = Instantiate(Template::Load("Juno"), at)->GetComponent<PlayerCharacter>();
    }
};

}  // namespace folio::testsupport
