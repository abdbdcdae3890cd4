// Where portals may go: the 45-degree snap, the probes behind the portal, the slide off wall
// edges and the refusals. Floors are boxes whose top lies at y = 0; hits are at y = 0.

#include "PortalTestLevel.h"

#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "portals/PortalBullet.h"

#include "support/JunoOnAFloor.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace folio {
namespace {

using portal_test::k_Dt;
using portal_test::Layer;
using portal_test::PortalLevel;

Vector2 Direction(double degrees) {
    const double r = degrees * 3.14159265358979 / 180.0;
    return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}

TEST(PortalPlacement, AnglesSnapToMultiplesOf45FromTwentyTwoDegreesUp) {
    struct Case {
        float angle, snapped;
    };
    const Case cases[] = {{0, 0},   {21.9f, 0}, {22, 45},   {44, 45},   {66.9f, 45}, {67, 90},
                          {90, 90}, {180, 180}, {200, 180}, {336, 315}, {337, 360},  {359.9f, 360}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PortalHolder::SnapAngle(c.angle), c.snapped) << c.angle;
}

TEST(PortalPlacement, NormalAnglesRunFromZeroTo360) {
    for (double degrees : {0.0, 45.0, 135.0, -23.0, -90.0})
        EXPECT_NEAR(PortalHolder::NormalAngle(Direction(degrees)), degrees < 0 ? degrees + 360 : degrees, 1e-3)
            << degrees;
}

TEST(PortalPlacement, PortalFacesOutOfTheSnappedNormal) {
    PortalLevel level;
    PortalLevel::Wall({-5, -1}, {5, 0});
    level.holder->SpawnPortal({0, 0}, Direction(80), true);  // snaps to straight up
    const Vector3 up = level.main->transform()->up();
    EXPECT_NEAR(up.x, 0, 1e-5f);
    EXPECT_NEAR(up.y, 1, 1e-5f);
    EXPECT_TRUE(level.holder->IsPortalActive(true));
    EXPECT_FALSE(level.holder->IsPortalActive(false));
}

TEST(PortalPlacement, ProbeCountFollowsTheCapsuleWidth) {
    struct Case {
        float width;
        int probes;
    };
    for (const auto& c : {Case{1.0f, 6}, Case{1.6f, 9}, Case{0.1f, 1}, Case{0.2f, 2}}) {
        PortalLevel level(c.width);
        EXPECT_EQ(level.main->raycastersPerSide, c.probes) << c.width;
    }
}

// A portal 1.0 wide (6 probes a side) shot at x = 0 on floors of various extents.
TEST(PortalPlacement, SlidesOffAWallEdgeWhenTheOtherSideReachesFarEnough) {
    struct Case {
        float left, right;
        bool placed;
        float x;
    };
    const Case cases[] = {
        {-5, 5, true, 0},            // room on both sides: no slide
        {-0.5f, 1.5f, true, 0.6f},   // edge 0.5 left, wall reaches 1.4 right: 3 gaps right
        {-0.5f, 1.3f, false, 0},     // the wall to the right is too short to take the slide
        {-1.5f, 0.5f, true, -0.6f},  // the mirror image
        {-0.3f, 0.3f, false, 0},     // a ledge narrower than the portal
        {-0.9f, 5, true, 0.2f},      // only the outermost probe fails: one gap
    };
    for (const auto& c : cases) {
        PortalLevel level;
        PortalLevel::Wall({c.left, -1}, {c.right, 0});
        level.holder->SpawnPortal({0, 0}, {0, 1}, true);
        EXPECT_EQ(level.holder->IsPortalActive(true), c.placed) << c.left << ".." << c.right;
        EXPECT_EQ(level.holder->GetNumberOfPortalsCreated(), c.placed ? 1 : 0);
        if (c.placed) {
            EXPECT_NEAR(level.main->transform()->position().x, c.x, 1e-4f) << c.left << ".." << c.right;
        }
    }
}

TEST(PortalPlacement, AdjustmentCountsTheProbesMissingOnTheFailedSide) {
    PortalLevel level;
    PortalLevel::Wall({-0.5f, -1}, {0.7f, 0});
    level.main->transform()->SetPosition({0, 0});
    bool left, right;
    int adjustment;
    level.main->GetAdjustmentAmount(left, right, adjustment);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(adjustment, 6 - 4 - 1);  // the right side fails first at 4 gaps and wins
}

TEST(PortalPlacement, TooNarrowForSideProbesOnlyTheCentreDecides) {
    PortalLevel level(0.1f);
    PortalLevel::Wall({-0.05f, -1}, {0.05f, 0});
    level.holder->SpawnPortal({0, 0}, {0, 1}, false);
    EXPECT_TRUE(level.holder->IsPortalActive(false));
    EXPECT_NEAR(level.secondary->transform()->position().x, 0, 1e-5f);
}

TEST(PortalPlacement, NoPortalZonesBehindTheWallActLikeItsEdge) {
    struct Case {
        float zoneLeft, zoneRight;
        bool placed;
        float x;
    };
    for (const auto& c : {Case{-0.1f, 0.1f, false, 0}, Case{-3, -0.5f, true, 0.6f}}) {
        PortalLevel level;
        PortalLevel::Wall({-5, -1}, {5, 0});
        PortalLevel::NoPortalZone({c.zoneLeft, -1}, {c.zoneRight, 0});
        level.holder->SpawnPortal({0, 0}, {0, 1}, true);
        EXPECT_EQ(level.holder->IsPortalActive(true), c.placed) << c.zoneLeft;
        if (c.placed) {
            EXPECT_NEAR(level.main->transform()->position().x, c.x, 1e-4f);
        }
    }
}

TEST(PortalPlacement, AFailedPlacementLeavesThePortalWhereItWas) {
    PortalLevel level;
    PortalLevel::Wall({-5, -1}, {5, 0});
    level.holder->SpawnPortal({-2, 0}, {0, 1}, true);
    level.holder->SpawnPortal({2, 0}, {0, 1}, true);  // the same portal again, elsewhere
    EXPECT_EQ(level.holder->GetNumberOfPortalsCreated(), 2);
    EXPECT_NEAR(level.main->transform()->position().x, 2, 1e-5f);

    level.holder->SpawnPortal({20, 0}, {-1, 0}, true);  // nothing behind it
    EXPECT_EQ(level.holder->GetNumberOfPortalsCreated(), 2);
    EXPECT_NEAR(level.main->transform()->position().x, 2, 1e-5f);
    EXPECT_NEAR(level.main->transform()->up().y, 1, 1e-5f);
}

TEST(PortalPlacement, RefusesToSitOnTheOtherPortal) {
    PortalLevel level;
    PortalLevel::Wall({-5, -1}, {5, 0});  // floor
    PortalLevel::Wall({2, -1}, {3, 3});   // a wall rising at x = 2, its face towards -x
    level.holder->SpawnPortal({2, 0.5f}, {-1, 0}, false);
    ASSERT_TRUE(level.holder->IsPortalActive(false));
    level.holder->SpawnPortal({-3, 0}, {0, 1}, true);
    ASSERT_EQ(level.holder->GetNumberOfPortalsCreated(), 2);

    // Its upper right corner (0.9 + 1.0, 0.4) would lie on the secondary portal.
    level.holder->SpawnPortal({0.9f, 0}, {0, 1}, true);
    EXPECT_EQ(level.holder->GetNumberOfPortalsCreated(), 2);
    EXPECT_NEAR(level.main->transform()->position().x, -3, 1e-5f);

    level.holder->GetSecondaryPortal()->SetActive(false);  // nothing else stood in the way
    level.holder->SpawnPortal({0.9f, 0}, {0, 1}, true);
    EXPECT_EQ(level.holder->GetNumberOfPortalsCreated(), 3);
}

// Juno stands under a flat ceiling and shoots both portals of the game's holder (capsules 1.6
// along the wall, 0.3 deep) into it: the main portal first, then the secondary one some way
// along from it. Spots within 2 of her muzzle get their portal at once, farther ones by bullet.
TEST(PortalPlacement, RefusesAPlaceWhereItWouldOverlapTheOtherPortal) {
    struct Case {
        const char* name;
        float mainX, offset;  // where the main portal goes; how far along the secondary is aimed
        bool placed;
    };
    const Case cases[] = {
        {"on the same spot, at once", 0, 0, false},
        {"half over it, at once", 0, 0.8f, false},
        {"half over it from the other side, at once", 0, -0.8f, false},
        {"just clear of it, at once", 0, 1.65f, true},
        // The secondary bullet flies up towards the main portal's near side, short of its trigger.
        {"a quarter over it, by bullets", -5, 1.2f, false},
        {"just clear of it, by bullets", -5, 1.65f, true},
    };
    constexpr float k_Ceiling = 2.2f;
    constexpr Vector2 k_Muzzle{0, 1.2f};
    // A bullet (radius 0.1) touches the ceiling with its centre this far below it.
    constexpr float k_BulletRadius = 0.1f;
    for (const Case& c : cases) {
        Engine engine;
        const testsupport::JunoOnAFloor page;
        testsupport::MakeBox({0, k_Ceiling + 0.5f}, {40, 1});
        PortalHolder* holder = PortalHolder::Instance();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
        };
        auto shoot = [&](KeyCode key, float x) {
            const bool atOnce = Vector2::Distance(k_Muzzle, {x, k_Ceiling}) < 2;
            engine.input().SetMouseWorld(Vector2{x, atOnce ? k_Ceiling : k_Ceiling - k_BulletRadius});
            engine.input().QueueKey(key, true);
            frames(2);
            engine.input().QueueKey(key, false);
            frames(atOnce ? 2 : static_cast<int>(2.0f / k_Dt));
        };
        frames(5);
        shoot(KeyCode::Mouse0, c.mainX);
        ASSERT_EQ(holder->GetNumberOfPortalsCreated(), 1) << c.name;
        const Vector3 main = holder->GetMainPortal()->transform()->position();
        ASSERT_NEAR(main.x, c.mainX, 0.05f) << c.name;

        const testsupport::LogCapture log;
        shoot(KeyCode::Mouse1, main.x + c.offset);
        EXPECT_EQ(holder->GetNumberOfPortalsCreated(), c.placed ? 2 : 1) << c.name;
        EXPECT_EQ(holder->IsPortalActive(false), c.placed) << c.name;
        EXPECT_TRUE(log.Mentions("Portal angle correction. Old: 270. New angle: 270")) << c.name;
        EXPECT_TRUE(log.errors.empty()) << c.name;
        if (c.placed) {
            EXPECT_NEAR(holder->GetSecondaryPortal()->transform()->position().x, main.x + c.offset, 0.05f) << c.name;
        }
        const Vector3 mainNow = holder->GetMainPortal()->transform()->position();
        EXPECT_EQ(mainNow.x, main.x) << c.name;  // the portal already there stays put
        PortalHooks::Clear();
    }
}

TEST(PortalPlacement, MultiTagsAndThePlayerRefuseBullets) {
    struct Case {
        std::vector<std::string> tags;
        bool main, secondary;
    };
    const Case cases[] = {
        {{}, true, true},
        {{"NoPortals"}, false, false},
        {{"NoMainPortals"}, false, true},
        {{"NoSecondaryPortals"}, true, false},
    };
    portal_test::PortalLevel level;
    const int player = Layer("Player");
    for (const auto& c : cases) {
        GameObject* wall = PortalLevel::Wall({0, 0}, {1, 1}, c.tags);
        EXPECT_EQ(PortalBullet::AcceptsPortal(*wall, true, player), c.main) << c.tags.size();
        EXPECT_EQ(PortalBullet::AcceptsPortal(*wall, false, player), c.secondary) << c.tags.size();
    }
    GameObject* engineTagged = PortalLevel::Wall({0, 0}, {1, 1});
    engineTagged->SetTag("NoPortals");  // an engine tag alone is no multi-tag
    EXPECT_TRUE(PortalBullet::AcceptsPortal(*engineTagged, true, player));
    engineTagged->SetLayer(player);
    EXPECT_FALSE(PortalBullet::AcceptsPortal(*engineTagged, true, player));
}

// A bullet flying down onto a floor: placed or refused, it goes back (here: deactivates).
TEST(PortalPlacement, BulletStrikePlacesItsPortalUnlessTheWallRefuses) {
    struct Case {
        std::vector<std::string> tags;
        bool isMain, placed;
    };
    for (const auto& c : {Case{{"NoMainPortals"}, true, false}, Case{{"NoMainPortals"}, false, true}}) {
        PortalLevel level;
        PortalLevel::Wall({-5, -1}, {5, 0}, c.tags);
        GameObject* go = GameObject::Create("PortalBullet");
        go->SetActive(false);
        go->SetLayer(Layer("Bullet"));
        auto* body = go->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        go->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
        go->AddComponent<PortalBullet>()->isMainPortal = c.isMain;
        go->transform()->SetPosition({0.3f, 1});
        go->SetActive(true);
        body->SetVelocity({0, -10});
        level.Frames(20);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(level.holder->IsPortalActive(c.isMain), c.placed) << c.isMain;
        if (c.placed) {
            EXPECT_NEAR(level.holder->GetOtherEndpoint(!c.isMain)->transform()->position().y, 0, 0.02f);
        }
    }
}

TEST(PortalPlacement, HolderTemplateBuildsTwoDistinctHiddenPortals) {
    Engine engine;
    GameObject* root = Instantiate(Template::Load("PortalHolder"));
    ASSERT_NE(root, nullptr);
    PortalHolder* holder = PortalHolder::Instance();
    ASSERT_EQ(holder, root->GetComponent<PortalHolder>());
    for (bool isMain : {true, false}) {
        GameObject* go = isMain ? holder->GetMainPortal() : holder->GetSecondaryPortal();
        ASSERT_NE(go, nullptr);
        const Portal* portal = go->GetComponent<Portal>();
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(portal->isMain, isMain);
        EXPECT_GT(portal->raycastersPerSide, 1);  // set up although never woken
        EXPECT_NE(portal->exitChecker.get(), nullptr);
        EXPECT_EQ(go->layer(), Layer("Portal"));
        EXPECT_TRUE(go->CompareTag("Portal"));
        EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sprite, isMain ? "portal_main" : "portal_secondary");
    }
    PortalHooks::Clear();
}

}  // namespace
}  // namespace folio
