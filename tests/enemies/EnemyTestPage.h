#pragma once
// The enemy tests' page: the floor of the player tests (top at y = 0), Juno standing on it and
// enemies from the game's templates. Frames are 1/60 s; physics steps 0.02 s.

#include "support/JunoOnAFloor.h"
#include "support/PlatformBox.h"

#include "enemies/EnemyBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/CharacterController2D.h"
#include "foundation/Damager.h"

#include <string>

namespace folio::testsupport {

constexpr float k_Frame = 1.0f / 60;

struct EnemyTestPage {
    Engine engine;
    JunoOnAFloor world;

    explicit EnemyTestPage(Vector3 junoAt, float floorWidth = 80) : world(floorWidth, junoAt) {}

    EnemyBehaviour* Spawn(const char* templateName, Vector3 at) {
        GameObject* go = Instantiate(Template::Load(templateName), at);
        return go ? go->GetComponent<EnemyBehaviour>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Frame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / k_Frame + 0.5f)); }
    // Moves Juno at once (she lands where the floor is).
    void PutJuno(Vector2 at) { world.juno->GetComponent<CharacterController2D>()->Teleport(at); }
    // A damager over `at` that hits the "Enemy" layer once, at the next physics step, then
    // disarms (EnableDamage arms it again).
    Damager* Hazard(Vector2 at, int damage = 1, bool ignoreInvincibility = false) {
        GameObject* go = GameObject::Create("Hazard");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* d = go->AddComponent<Damager>();
        d->hittableLayers = LayerMask::GetMask({"Enemy"});
        d->offset = {0, 0.5f};
        d->size = {0.4f, 0.4f};
        d->damage = damage;
        d->disableDamageAfterHit = true;
        d->ignoreInvincibility = ignoreInvincibility;
        go->SetActive(true);
        return d;
    }
    static std::string State(const EnemyBehaviour& enemy) {
        auto* animator = enemy.GetComponent<Animator>();
        return animator ? std::string(animator->GetCurrentAnimatorStateInfo(0).name) : std::string();
    }
};

}  // namespace folio::testsupport
