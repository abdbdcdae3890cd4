#pragma once
// The smallest page the player tests need: a long floor whose top is at y = 0 on the "Platform"
// layer, the player's input and Juno from the game's templates. Build it inside a running Engine.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"

namespace folio::testsupport {

inline GameObject* MakeFloor(float width) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Layers::NameToLayer("Platform"));
    ground->transform()->SetPosition({0, -0.5f});
    ground->AddComponent<BoxCollider2D>()->SetSize({width, 1});
    return ground;
}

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
