// Moving platforms: the order they visit their nodes in, the waits, who rides (from on top, or
// hovering a hair above; not from the side), Juno riding, and a crate riding through a flip.

#include "GravityTestPage.h"

#include "gravity/MovingPlatform.h"
#include "gravity/PlatformCatcher.h"
#include "support/PlatformBox.h"

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

using gravity_test::k_Dt;

// The game's platform template at `at` with its path, speed and waits set before it wakes.
MovingPlatform* Platform(Vector2 at, std::vector<Vector3> nodes, MovingPlatformType type, float speed,
                         std::vector<float> waits = {}) {
    GameObject* go = Instantiate(Template::Load("MovingPlatform"), at);
    auto* platform = go->GetComponent<MovingPlatform>();
    platform->localNodes = std::move(nodes);
    platform->waitTimes = waits.empty() ? std::vector<float>(platform->localNodes.size(), 0.0f) : std::move(waits);
    platform->platformType = type;
    platform->speed = speed;
    return platform;
}

// A dynamic box without gravity, `size` wide and high, at `at`.
GameObject* Block(Vector2 at, Vector2 size) {
    GameObject* go = GameObject::Create("Block");
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

std::string Name(MovingPlatformType type) {
    switch (type) {
        case MovingPlatformType::BACK_FORTH: return "BackForth";
        case MovingPlatformType::LOOP: return "Loop";
        case MovingPlatformType::ONCE: return "Once";
    }
    return "?";
}

TEST(MovingPlatform, VisitsItsNodesInTheOrderOfItsKind) {
    struct Case {
        MovingPlatformType type;
        std::vector<int> visits;  // nodes reached, in order, after the start at node 0
    };
    const Case cases[] = {
        {MovingPlatformType::BACK_FORTH, {1, 2, 1, 0, 1, 2}},
        {MovingPlatformType::LOOP, {1, 2, 0, 1, 2, 0}},
        {MovingPlatformType::ONCE, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.type));
        Engine engine;
        MovingPlatform* platform = Platform({0, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, c.type, 5);
        std::vector<int> visits;
        for (int i = 0; i < 300; ++i) {
            const int before = platform->CurrentNode();
            engine.RunFrame(k_Dt);
            if (platform->CurrentNode() != before && visits.size() < c.visits.size())
                visits.push_back(platform->CurrentNode());
        }
        EXPECT_EQ(visits, c.visits);
        if (c.type == MovingPlatformType::ONCE) {
            EXPECT_FALSE(platform->Started()) << "stopped for good";
            EXPECT_EQ(Vector2(platform->transform()->position()), (Vector2{2, 2}));
        }
    }
}

TEST(MovingPlatform, OneNodeNeverMoves) {
    Engine engine;
    MovingPlatform* platform = Platform({1, 1}, {{0, 0, 0}}, MovingPlatformType::LOOP, 5);
    for (int i = 0; i < 50; ++i) engine.RunFrame(k_Dt);
    EXPECT_EQ(platform->transform()->position(), (Vector3{1, 1, 0}));
    EXPECT_EQ(platform->NextNode(), 0);
}

// At 5 units/s a step goes 0.1; the node 0.25 away is reached in the third step with 0.05 to
// spare, which the wait there swallows. Then it stands for the wait (0.1 s: 5 steps) and goes on.
// (The frame loop runs one 0.02 s step per frame here.)
TEST(MovingPlatform, AWaitAtANodeEndsTheStepThereAndHolds) {
    Engine engine;
    MovingPlatform* platform =
        Platform({0, 0}, {{0, 0, 0}, {0.25f, 0, 0}, {5, 0, 0}}, MovingPlatformType::ONCE, 5, {0, 0.1f, 0});
    engine.RunFrame(k_Dt);  // Start; the first step moves 0.1
    engine.RunFrame(k_Dt);
    engine.RunFrame(k_Dt);
    ASSERT_EQ(platform->CurrentNode(), 1);
    EXPECT_NEAR(platform->transform()->position().x, 0.25f, 1e-6f) << "ends at the node";
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        engine.RunFrame(k_Dt);
        xs.push_back(platform->transform()->position().x);
    }
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(xs[static_cast<size_t>(i)], 0.25f, 1e-6f) << "waiting, step " << i;
    EXPECT_NEAR(xs[5], 0.35f, 1e-5f) << "on its way again";
}

// Turned with the page half way along, it carries on along its path turned the same way: from
// where the flip put it on towards the turned next node.
TEST(MovingPlatform, TurnedMidPathItKeepsToTheTurnedPath) {
    gravity_test::GravityPage page;
    MovingPlatform* platform = Platform({2, 3}, {{0, 0, 0}, {4, 0, 0}}, MovingPlatformType::ONCE, 1);
    page.Frames(51);  // a second on the way: x 3
    EXPECT_NEAR(platform->transform()->position().x, 3, 0.05f);
    page.inverter->Invert();
    page.Frames(1);
    EXPECT_NEAR(platform->transform()->position().x, -3, 0.05f);
    EXPECT_NEAR(platform->transform()->position().y, -3, 1e-4f);
    page.Frames(50);
    EXPECT_NEAR(platform->transform()->position().x, -4, 0.05f) << "on towards the turned end, (-6, -3)";
    EXPECT_NEAR(platform->transform()->position().y, -3, 1e-4f);
    page.Frames(150);
    EXPECT_NEAR(platform->transform()->position().x, -6, 1e-4f) << "and stops there";
}

// Its motor hums while it moves and falls silent while it waits at a node, and once it has
// stopped for good.
TEST(MovingPlatform, ItsMotorHumsOnlyWhileItMoves) {
    Engine engine;
    MovingPlatform* platform =
        Platform({0, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, MovingPlatformType::ONCE, 5, {0, 0.5f, 0});
    const AudioSource* hum = platform->motorAudio.get();
    ASSERT_NE(hum, nullptr);
    std::string heard;  // a letter a step: '-' silent, 'm' humming
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(k_Dt);
        const char now = hum->isPlaying() ? 'm' : '-';
        if (heard.empty() || heard.back() != now) heard += now;
    }
    EXPECT_EQ(heard, "m-m-") << "moving, waiting at the middle node, moving, done";
}

// A plank going right at 1 unit/s. A block resting on its top rides; one lifted off it by less
// than 0.05 still rides, one lifted further is left behind, and one touching its side never rides.
TEST(MovingPlatform, CarriesWhatRestsOnTopNotWhatTouchesItsSide) {
    struct Case {
        const char* name;
        Vector2 at;  // the block's centre; the plank is 3 x 0.4 centred on (0, 0)
        float lift;  // how far it is lifted after the plank has found it
        bool carried;
    };
    const Case cases[] = {
        {"OnTop", {0, 0.45f}, 0, true},
        {"Hovering0.03", {0, 0.45f}, 0.03f, true},
        {"Hovering0.06", {0, 0.45f}, 0.06f, false},
        {"AtTheSide", {-1.75f, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        MovingPlatform* platform = Platform({0, 0}, {{0, 0, 0}, {3, 0, 0}}, MovingPlatformType::ONCE, 1);
        GameObject* block = Block(c.at, {0.5f, 0.5f});
        for (int i = 0; i < 3; ++i) engine.RunFrame(k_Dt);
        block->transform()->SetPosition(block->transform()->position() + Vector3{0, c.lift, 0});
        const float x0 = block->transform()->position().x, plank0 = platform->transform()->position().x;
        for (int i = 0; i < 50; ++i) engine.RunFrame(k_Dt);
        const float travelled = platform->transform()->position().x - plank0;
        ASSERT_GT(travelled, 0.9f);
        EXPECT_EQ(platform->GetComponent<PlatformCatcher>()->HasCaughtObject(*block), c.carried);
        EXPECT_NEAR(block->transform()->position().x - x0, c.carried ? travelled : 0, 0.02f);
    }
}

// A portal (a trigger on the "Portal" layer) on the plank's end rides with it, though it touches
// only the side.
TEST(MovingPlatform, APortalOnItsSideRidesAlong) {
    Engine engine;
    MovingPlatform* platform = Platform({0, 0}, {{0, 0, 0}, {0, 2, 0}}, MovingPlatformType::ONCE, 1);
    GameObject* portal = GameObject::Create("Portal");
    portal->SetLayer(Layers::NameToLayer("Portal"));
    portal->transform()->SetPositionAndRotation({1.6f, 0}, Quaternion::Euler(0, 0, -90));
    auto* trigger = portal->AddComponent<BoxCollider2D>();
    trigger->SetSize({1, 0.4f});
    trigger->SetIsTrigger(true);
    for (int i = 0; i < 50; ++i) engine.RunFrame(k_Dt);
    const float rise = platform->transform()->position().y;
    ASSERT_GT(rise, 0.9f);
    EXPECT_NEAR(portal->transform()->position().y, rise, 0.03f);
    EXPECT_NEAR(portal->transform()->position().x, 1.6f, 1e-6f);
}

// Juno steps onto a plank that goes right 6 and up 3 and back, and stays on it all the way.
TEST(MovingPlatform, JunoRidesAPlatformAllTheWay) {
    gravity_test::GravityPage page;
    auto* input = Instantiate(Template::Load("PlayerInput"))->GetComponent<PlayerInput>();
    testsupport::MakeBox({-15, -0.5f}, {20, 1});  // a floor ending at x = -5
    auto* juno = Instantiate(Template::Load("Juno"), Vector3{-6, 0, 0})->GetComponent<PlayerCharacter>();
    // The plank's top is level with the floor, its left end at the floor's end.
    MovingPlatform* platform =
        Platform({-3.5f, -0.2f}, {{0, 0, 0}, {6, 0, 0}, {6, 3, 0}}, MovingPlatformType::BACK_FORTH, 2, {1.5f, 0, 0});
    ASSERT_TRUE(input);
    page.Frames(5);
    page.Key(KeyCode::D, true);
    for (int i = 0; i < 60 && juno->transform()->position().x < -3.5f; ++i) page.Frames(1);
    page.Key(KeyCode::D, false);
    page.Frames(30);  // she comes to a stop while the plank waits
    ASSERT_TRUE(platform->GetComponent<PlatformCatcher>()->HasCaughtObject(*juno->gameObject()));
    float worst = 0, highest = 0;
    const float offset = juno->transform()->position().x - platform->transform()->position().x;
    for (int i = 0; i < 400; ++i) {
        page.Frames(1);
        const Vector3 at = juno->transform()->position();
        const Vector3 plank = platform->transform()->position();
        worst = std::max(worst, std::abs(at.y - (plank.y + 0.2f)));
        highest = std::max(highest, plank.y);
        ASSERT_NEAR(at.x - plank.x, offset, 0.05f) << "frame " << i << ": she moves with the plank";
    }
    EXPECT_GT(highest, 2.5f) << "the plank went up";
    EXPECT_LT(worst, 0.1f) << "her feet stay on the plank";
}

// A crate resting on the floor under a plank's path. The page turns: the plank carries on along
// its mirrored path, and the crate, upright and now above it, drops onto it and rides along.
TEST(MovingPlatform, ACrateRidesAPlatformAfterAFlip) {
    gravity_test::GravityPage page;
    GameObject* floor = testsupport::MakeBox({0, -0.5f}, {30, 1});
    floor->AddComponent<GravityInvertible>();
    MovingPlatform* platform = Platform({0, 3}, {{0, 0, 0}, {-6, 0, 0}}, MovingPlatformType::BACK_FORTH, 1);
    GameObject* crate = gravity_test::InvertibleCrate({-1, 0.5f});
    page.Frames(30);
    const float before = platform->transform()->position().x;
    ASSERT_LT(before, -0.3f);
    page.inverter->Invert();
    EXPECT_EQ(platform->worldNode(), (std::vector<Vector3>{{0, -3, 0}, {6, -3, 0}}));
    const float plankAtFlip = platform->transform()->position().x;
    EXPECT_EQ(plankAtFlip, -before);

    page.Frames(40);  // the crate drops onto the plank
    const float crateX = crate->transform()->position().x, plankX = platform->transform()->position().x;
    EXPECT_GT(plankX, plankAtFlip + 0.5f) << "heading on for the mirrored node";
    page.Frames(20);
    EXPECT_NEAR(crate->transform()->position().y, -3 + 0.2f + 0.5f, 0.05f) << "resting on the plank";
    EXPECT_NEAR(crate->transform()->position().x - crateX, platform->transform()->position().x - plankX, 0.05f)
        << "carried";
    EXPECT_NEAR(crate->transform()->up().y, 1, 1e-4f) << "upright";
}

}  // namespace
}  // namespace folio
