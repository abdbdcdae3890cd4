#pragma once
// Small scene builders for the physics tests.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeColliders.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace folio::physicstest {

// A fresh engine per test; Step(n) runs n frames of exactly one physics step each.
class PhysicsTest : public ::testing::Test {
protected:
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) m_engine.RunFrame(0.02f);
    }

    static GameObject* Object(std::string_view name, Vector2 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    // A box collider on a new object; with a body of `type` unless `type` is Static, which
    // leaves the collider on its implicit static body.
    static BoxCollider2D* Box(std::string_view name, Vector2 position, Vector2 size,
                              RigidbodyType2D type = RigidbodyType2D::Static, int layer = 0) {
        GameObject* go = Object(name, position, layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        if (type != RigidbodyType2D::Static) go->AddComponent<Rigidbody2D>()->SetBodyType(type);
        return box;
    }

    Engine m_engine;
};

// Records physics callbacks as "<object> <Callback> <other object>".
class CallbackLog : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", c.collider); }
    void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c.collider); }
    void OnTriggerEnter2D(Collider2D* other) override { Add("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D* other) override { Add("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Add("TriggerExit", other); }

    std::vector<std::string>* lines = nullptr;
    bool withStay = false;

private:
    void Add(const char* what, Collider2D* other) {
        if (!lines || (!withStay && std::string_view(what).ends_with("Stay"))) return;
        lines->push_back(gameObject()->name() + " " + what + " " + other->gameObject()->name());
    }
};

}  // namespace folio::physicstest
