#pragma once
// The pieces of the gravity tests: the game's inverter template, Juno on a floor, plain
// registered objects and crates, all in a running Engine driven frame by frame.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gravity/GravityInverter.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"
#include "support/JunoOnAFloor.h"

namespace folio::gravity_test {

constexpr float k_Dt = 0.02f;

// An object that turns with the page, at `at` turned `degrees`.
inline GameObject* Invertible(const char* name, Vector2 at, float degrees = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, 0, degrees));
    go->AddComponent<GravityInvertible>();
    return go;
}

// The game's crate, turning with the page.
inline GameObject* InvertibleCrate(Vector2 at) {
    GameObject* crate = Instantiate(Template::Load("Crate"), at);
    crate->AddComponent<GravityInvertible>();
    return crate;
}

struct GravityPage {
    Engine engine;
    GravityInverter* inverter = Instantiate(Template::Load("GravityInverter"))->GetComponent<GravityInverter>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    void Key(KeyCode key, bool down) { engine.input().QueueKey(key, down); }
};

}  // namespace folio::gravity_test
