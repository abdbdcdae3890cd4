#pragma once
// Solid boxes on the "Platform" layer, the ground and walls of the physics tests. Build them
// inside a running Engine.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"

namespace folio::testsupport {

inline GameObject* MakeBox(Vector2 centre, Vector2 size) {
    GameObject* go = GameObject::Create("Box");
    go->SetLayer(Layers::NameToLayer("Platform"));
    go->transform()->SetPosition(centre);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

// A floor `width` long whose top is at y = 0.
inline GameObject* MakeFloor(float width) {
    GameObject* ground = MakeBox({0, -0.5f}, {width, 1});
    ground->SetName("Ground");
    return ground;
}

}  // namespace folio::testsupport
