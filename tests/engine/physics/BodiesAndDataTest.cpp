// Constraints, the document fields of the physics components, the layer collision matrix read
// from data, and the polygon and edge colliders.

#include "PhysicsTestSupport.h"

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlatformEffector2D.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace folio {
namespace {

using physicstest::PhysicsTest;

class BodiesAndData : public PhysicsTest {};

struct NoRefs : FieldContext {
    GameObject* ResolveObject(std::string_view) const override { return nullptr; }
};

TEST_F(BodiesAndData, ConstraintsFreezeAxesAndRotation) {
    Box("Ground", {0, -0.5f}, {20, 1});
    // A crate frozen in x is hit from the side by a heavy ball; it stays at x = 0 and upright.
    BoxCollider2D* crate = Box("Crate", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic);
    Rigidbody2D* body = crate->attachedRigidbody();
    body->SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    GameObject* ball = Object("Ball", {-3, 0.9f});
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    auto* ballBody = ball->AddComponent<Rigidbody2D>();
    ballBody->SetMass(10);
    ballBody->SetVelocity({8, 0});
    Step(60);
    EXPECT_NEAR(body->position().x, 0, 1e-3f);
    EXPECT_NEAR(body->rotation(), 0, 1e-3f);
    EXPECT_LT(ballBody->position().x, -0.5f);  // stopped (and thrown back) by the crate

    // Freeing the axis: the next hit moves it.
    body->SetConstraints(RigidbodyConstraints2D::None);
    ballBody->SetPosition({-3, 0.9f});
    ballBody->SetVelocity({8, 0});
    Step(60);
    EXPECT_GT(body->position().x, 0.1f);
    EXPECT_FLOAT_EQ(body->mass(), 1);
    EXPECT_FLOAT_EQ(ballBody->mass(), 10);
}

TEST_F(BodiesAndData, DocumentsSetFieldsByName) {
    GameObject* go = Object("Figure", {0, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    auto* capsule = go->AddComponent<CapsuleCollider2D>();
    auto* effector = go->AddComponent<PlatformEffector2D>();
    const NoRefs ctx;
    auto set = [&](Component& c, const char* field, const nlohmann::json& value) {
        EXPECT_TRUE(TypeRegistry::SetField(c, field, value, ctx)) << field;
    };
    set(*body, "bodyType", "Kinematic");
    set(*body, "constraints", nlohmann::json::array({"FreezePositionX", "FreezeRotation"}));
    set(*body, "gravityScale", 0.5);
    set(*body, "stopsAtSolids", true);
    set(*capsule, "size", nlohmann::json::array({1, 2}));
    set(*capsule, "direction", "Horizontal");
    set(*capsule, "offset", nlohmann::json::array({0, 1}));
    set(*capsule, "sharedMaterial", {{"friction", 0}});
    set(*capsule, "usedByEffector", true);
    set(*effector, "surfaceArc", 120);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.5f);
    EXPECT_TRUE(body->stopsAtSolids());
    EXPECT_EQ(capsule->direction(), CapsuleDirection2D::Horizontal);
    EXPECT_EQ(capsule->sharedMaterial().friction, 0);
    EXPECT_EQ(capsule->offset(), Vector2(0, 1));
    EXPECT_TRUE(capsule->HasPlatformEffector());
    EXPECT_FLOAT_EQ(effector->surfaceArc(), 120);
    // The geometry follows the fields at once: size (1, 2) lying along x is 1 long and 2 thick,
    // so it is a circle of diameter 2, raised by the offset.
    EXPECT_NEAR(capsule->bounds().size().x, 2, 1e-4f);
    EXPECT_NEAR(capsule->bounds().center.y, 1, 1e-4f);

    EXPECT_THROW(TypeRegistry::SetField(*body, "bodyType", "Floating", ctx), FieldError);
    nlohmann::json out;
    ASSERT_TRUE(TypeRegistry::GetField(*body, "bodyType", out));
    EXPECT_EQ(out, 1);
}

TEST_F(BodiesAndData, TheCollisionMatrixComesFromThePhysicsData) {
    const std::filesystem::path previous = Resources::Root();
    std::string dir = (std::filesystem::temp_directory_path() / "folio-physics-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(dir.data()));
    std::ofstream(std::filesystem::path(dir) / "physics.json")
        << R"({"layers": {"20": "Ghost"}, "ignore": [["Ghost", "Default"]]})";
    Resources::SetRoot(dir);
    PhysicsWorld& world = PhysicsWorld::Get();  // made now, so it reads this root
    Resources::SetRoot(previous);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(Layers::NameToLayer("Ghost"), 20);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(20, 0));
    EXPECT_FALSE(world.collisionMatrix().Collides(0, 20));
    EXPECT_TRUE(world.collisionMatrix().Collides(20, 20));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(20).value, ~1u);

    // A ghost crate falls through the default-layer ground; queries still see the ground.
    Box("Ground", {0, -0.5f}, {20, 1});
    BoxCollider2D* ghost = Box("Ghost", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic, 20);
    Step(60);
    EXPECT_LT(ghost->attachedRigidbody()->position().y, -1);
    EXPECT_TRUE(Physics2D::Raycast({0, 5}, Vector2::down(), 10, LayerMask(1u)));

    // A layer changed at run time is filtered again at the next step.
    Physics2D::IgnoreLayerCollision(20, 0, false);
    ghost->attachedRigidbody()->SetPosition({0, 2});
    ghost->attachedRigidbody()->SetVelocity({0, 0});
    Step(60);
    EXPECT_NEAR(ghost->attachedRigidbody()->position().y, 0.5f, 0.02f);
}

TEST_F(BodiesAndData, PolygonPathsAndTwoSidedEdges) {
    // A concave L polygon and a separate triangle path on one collider.
    GameObject* go = Object("Shape", {0, 0});
    auto* polygon = go->AddComponent<PolygonCollider2D>();
    polygon->SetPath(0, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    polygon->SetPath(1, {{5, 0}, {6, 0}, {5.5f, 1}});
    EXPECT_EQ(polygon->pathCount(), 2);
    EXPECT_TRUE(polygon->OverlapPoint({0.5f, 2.5f}));
    EXPECT_TRUE(polygon->OverlapPoint({2.5f, 0.5f}));
    EXPECT_FALSE(polygon->OverlapPoint({2, 2}));  // the notch
    EXPECT_TRUE(polygon->OverlapPoint({5.5f, 0.3f}));

    GameObject* line = Object("Line", {0, 10});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-2, 0}, {0, 1}, {2, 0}});
    EXPECT_EQ(edge->edgeCount(), 2);
    EXPECT_NEAR(Physics2D::Raycast({0, 15}, Vector2::down(), 10).point.y, 11, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({0, 5}, Vector2::up(), 10).point.y, 11, 1e-4f);
}

}  // namespace
}  // namespace folio
