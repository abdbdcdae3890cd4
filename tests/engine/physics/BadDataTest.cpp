// Values the loaders accept but Box2D cannot take: each is refused with an error that names
// the object, and the world keeps stepping.

#include "PhysicsTestSupport.h"

#include "support/LogCapture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace folio {
namespace {

using physicstest::PhysicsTest;

// Runs one parameterised physics test over a table of cases, each a function that spoils one value
// on a dynamic crate. The test builds a ground, the crate and a second healthy crate, lets the
// case spoil the first, then steps the world. Afterwards it reads the captured log and both
// crates' positions. The spoiling has to come after the crate's components exist, since the cases
// use them without a null check.
constexpr float k_Inf = std::numeric_limits<float>::infinity();
constexpr float k_NaN = std::numeric_limits<float>::quiet_NaN();

struct BadCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::function<void(GameObject&)> spoil;  // applied to a dynamic 1 x 1 box named "Crate"
};

// googletest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class PhysicsBadData : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PhysicsBadData, IsRefusedNamingTheObject) {
    testsupport::LogCapture log;
    Box("Ground", {0, -0.5f}, {20, 1});
    GameObject* go = Object("Crate", {0, 2});
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>();
    GameObject* other = Object("Other", {3, 2});
    other->AddComponent<Rigidbody2D>();
    other->AddComponent<BoxCollider2D>();
    GetParam().spoil(*go);
    Step(60);
    // Must be an ASSERT: front() below is undefined on an empty list.
    ASSERT_FALSE(log.errors.empty()) << "no error for " << GetParam().name;
    EXPECT_NE(log.errors.front().find("'Crate'"), std::string::npos) << log.errors.front();
    // A value that was refused again on each of the 60 steps would log far more than two lines.
    EXPECT_LE(log.errors.size(), 2u) << "said once, not every step";
    const Vector2 p = go->GetComponent<Rigidbody2D>()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The rest of the world goes on: the other crate has come to rest on the ground.
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.02f);
}

const BadCase k_Cases[] = {
    {"NegativeDrag", [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetDrag(-1); }},
    {"NegativeAngularDrag", [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetAngularDrag(-1); }},
    {"NaNDrag", [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetDrag(k_NaN); }},
    {"NegativeMass", [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetMass(-1); }},
    {"NaNMass", [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetMass(k_NaN); }},
    {"NaNGravityScale", [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetGravityScale(k_NaN); }},
    {"NaNVelocity",
     [](GameObject& g) {
         g.GetComponent<Rigidbody2D>()->SetVelocity({k_NaN, 0});
     }},
    {"InfiniteVelocity",
     [](GameObject& g) {
         g.GetComponent<Rigidbody2D>()->SetVelocity({0, -k_Inf});
     }},
    {"HugeBox",
     [](GameObject& g) {
         // Finite, so a check for NaN and infinity alone lets it through, yet the area, 1e38 x
         // 1e38, overflows a float.
         g.GetComponent<BoxCollider2D>()->SetSize({1e38f, 1e38f});
     }},
    {"InfiniteBox",
     [](GameObject& g) {
         g.GetComponent<BoxCollider2D>()->SetSize({k_Inf, 1});
     }},
    {"NaNBox",
     [](GameObject& g) {
         g.GetComponent<BoxCollider2D>()->SetSize({k_NaN, 1});
     }},
    {"NaNOffset",
     [](GameObject& g) {
         g.GetComponent<BoxCollider2D>()->SetOffset({k_NaN, 0});
     }},
    {"NaNPosition",
     [](GameObject& g) {
         g.transform()->SetPosition({k_NaN, 0, 0});
     }},
    {"InfinitePosition",
     [](GameObject& g) {
         g.transform()->SetPosition({k_Inf, 0, 0});
     }},
    {"FarPosition",
     [](GameObject& g) {
         // Finite too, but floats this large are 2 apart, so the edges of a 1-wide box cannot be
         // told from its centre.
         g.transform()->SetPosition({2.1e7f, 0, 0});
     }},
    {"HugeScale",
     [](GameObject& g) {
         g.transform()->SetLocalScale({1e30f, 1e30f, 1});
     }},
    {"NaNRotation", [](GameObject& g) { g.GetComponent<Rigidbody2D>()->SetRotation(k_NaN); }},
    {"NaNMove",
     [](GameObject& g) {
         g.GetComponent<Rigidbody2D>()->MovePosition({0, k_NaN});
     }},
    {"NaNForce",
     [](GameObject& g) {
         g.GetComponent<Rigidbody2D>()->AddForce({k_Inf, 0});
     }},
};

INSTANTIATE_TEST_SUITE_P(Values, PhysicsBadData, ::testing::ValuesIn(k_Cases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
