// The same scene stepped the same way gives the same poses, bit for bit.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeColliders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace folio {
namespace {

// Builds a fixed scene, steps it 400 times and folds every body's pose after each frame into one
// 64-bit hash; the test does this twice and compares. Mix works on the float's bits, so even 0 and
// -0 differ, and its XOR-then-multiply makes the result depend on the order of the values.
uint64_t Mix(uint64_t h, float v) { return (h ^ std::bit_cast<uint32_t>(v)) * 1099511628211ull; }

// A heap of crates and balls on a tile floor, a kinematic figure walking through them, 400 steps.
uint64_t RunScene() {
    // Local to the run, so the second run starts with a new engine.
    Engine engine;
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<TilemapCollider2D>()->SetTiles({-10, -1}, {1, 1}, 20, 1, std::vector<bool>(20, true));
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 24; ++i) {
        GameObject* go = GameObject::Create("Piece");
        // Six to a row: piece 7 is column 1, row 1, so it starts at (-1.95, 2.2), turned 49
        // degrees, and is a box since 7 % 3 is 1.
        go->transform()->SetPosition({-3.0f + (i % 6) * 1.05f, 1.0f + (i / 6) * 1.2f});
        go->transform()->SetEulerAngles({0, 0, i * 7.0f});
        if (i % 3 == 0) go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        else go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        bodies.push_back(go->AddComponent<Rigidbody2D>());
    }
    GameObject* figure = GameObject::Create("Figure");
    figure->transform()->SetPosition({-8, 1});
    figure->AddComponent<CapsuleCollider2D>()->SetSize({1, 2});
    auto* walker = figure->AddComponent<Rigidbody2D>();
    walker->SetBodyType(RigidbodyType2D::Kinematic);
    walker->SetStopsAtSolids(true);
    bodies.push_back(walker);

    uint64_t h = 14695981039346656037ull;
    for (int step = 0; step < 400; ++step) {
        // Aimed from where the walker really stands; the downward part keeps pushing it towards
        // the floor.
        walker->MovePosition(walker->position() + Vector2{0.05f, -0.06f});
        engine.RunFrame(0.02f);
        for (const Rigidbody2D* b : bodies) {
            h = Mix(h, b->position().x);
            h = Mix(h, b->position().y);
            h = Mix(h, b->rotation());
        }
    }
    return h;
}

TEST(PhysicsDeterminism, TwoRunsOfALongSceneHashTheSame) {
    const uint64_t first = RunScene();
    const uint64_t second = RunScene();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace folio
