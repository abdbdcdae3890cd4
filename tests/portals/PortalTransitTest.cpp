// Passing the portals: Juno's exit speed band and landing spot, crates and bullets, the replay
// clone, and the re-arming by the exit area. Every passage is a real physics step: the passenger
// is put where it overlaps the entry portal's trigger and one frame runs.

#include "PortalTestLevel.h"

#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCharacter.h"
#include "portals/PortalBullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace folio {

// Stands in for the figure whose pool the bullets return to.
class PortalTestPool : public Component {
    FOLIO_TYPE(PortalTestPool)
public:
    std::vector<GameObject*> returned;
    void DestroyBullet(GameObject* bullet) { returned.push_back(bullet); }
};

FOLIO_REGISTER(PortalTestPool) { type.Operation("DestroyBullet", &PortalTestPool::DestroyBullet); }

namespace {

using portal_test::Layer;
using portal_test::PortalLevel;

constexpr float k_W = 0.8f, k_H = 1.8f;  // Juno's capsule in these tests

void ExpectNear(Vector3 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The main portal at the origin, in a floor unless told otherwise; the secondary placed per
// test. Juno stands clear, far to the left.
struct TransitLevel : PortalLevel {
    PlayerCharacter* juno = nullptr;
    SpriteRenderer* junoSprite = nullptr;

    explicit TransitLevel(float entryNormal = 90) : PortalLevel(1.6f) {
        Put(main, {0, 0}, entryNormal);
        GameObject* go = GameObject::Create("Juno");
        go->SetActive(false);
        go->SetTag("Portable");
        go->SetLayer(Layer("Player"));
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* capsule = go->AddComponent<CapsuleCollider2D>();
        capsule->SetSize({k_W, k_H});
        capsule->SetOffset({0, k_H / 2});
        junoSprite = go->AddComponent<SpriteRenderer>();
        juno = go->AddComponent<PlayerCharacter>();
        juno->spriteRenderer = junoSprite;
        go->transform()->SetPosition({-30, 0});
        go->SetActive(true);
        Frames(1);
    }

    // Juno with her pivot at `position`, where she overlaps the main portal, moving at `move`;
    // the next step finds the overlap.
    void Enter(Vector2 position, Vector2 move) {
        juno->transform()->SetPosition(position);
        juno->SetMoveVector(move);
        Frames(1);
    }

    GameObject* Passenger(const char* name, const char* layer, Vector2 position) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->SetTag("Portable");
        go->SetLayer(Layer(layer));
        go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        go->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
        go->transform()->SetPosition(position);
        return go;
    }
};

TEST(PortalTransit, PlayerExitSpeedIsClampedIntoTheBand) {
    struct Case {
        float entry, exit;
    };
    const Case cases[] = {{10, 15}, {15, 14.24f}, {15.5f, 14.74f}, {30, 29.24f}, {45, 44.24f}, {60, 45}};
    for (float exitNormal : {90.0f, 0.0f, 180.0f, 270.0f, 45.0f}) {
        for (const auto& c : cases) {
            TransitLevel level;
            PortalLevel::Put(level.secondary, {10, 5}, exitNormal);
            level.Enter({0, 0.1f}, {3, -c.entry});  // only the part along the entry normal counts
            const Vector2 expected = Vector2(level.secondary->transform()->up()) * c.exit;
            const Vector2 move = level.juno->GetMoveVector();
            EXPECT_NEAR(move.x, expected.x, 1e-3f) << c.entry << " out at " << exitNormal;
            EXPECT_NEAR(move.y, expected.y, 1e-3f) << c.entry << " out at " << exitNormal;
        }
    }
}

TEST(PortalTransit, PlayerIsSetDownClearOfTheExitSurface) {
    struct Case {
        float entryNormal, exitNormal;
        Vector2 at;  // Juno's pivot as she touches the entry portal at the origin
        Vector2 pivot;
        bool facesLeft;
    };
    const Case cases[] = {
        {90, 0, {0, 0.1f}, {10 + 0.4f + 0.9f, 5 - k_H / 2}, false},  // side wall: diff becomes 0.8 + 0.1
        {90, 180, {0, 0.1f}, {10 - 0.4f - 0.9f, 5 - k_H / 2}, true},
        {0, 0, {0.3f, 0.6f}, {10 + 0.4f + 0.6f, 5 - k_H / 2}, false},  // diff past half the width stays
        {0, 90, {0.3f, 0.5f}, {10, 5.5f}, false},                      // floor: diff above the exit pivot
        {0, 270, {0.3f, 0.5f}, {10, 5 - k_H - 0.5f}, false},           // ceiling: height plus diff below
        {0, 90, {0.3f, -0.5f}, {10, 5}, false},                        // from below the pivot: no diff
    };
    for (const auto& c : cases) {
        TransitLevel level(c.entryNormal);
        PortalLevel::Put(level.secondary, {10, 5}, c.exitNormal);
        level.Enter(c.at, {0, -20});
        const std::string what = "in at " + std::to_string(c.entryNormal) + ", out at " + std::to_string(c.exitNormal);
        ExpectNear(level.juno->transform()->position(), c.pivot, what);
        EXPECT_EQ(level.junoSprite->flipX, c.facesLeft) << what;
        EXPECT_TRUE(level.juno->isInPortalTransition);
        EXPECT_TRUE(level.juno->isJustTeleported);
        EXPECT_EQ(level.juno->exitPortal, Portable::ExitPortal::Secondary);
    }
}

TEST(PortalTransit, PlayerPassageFlipsGravityThenTravelsInTime) {
    TransitLevel level;
    std::vector<std::string> calls;
    PortalHooks::InstallGravityInverter([&] { calls.push_back("invert"); }, nullptr);
    PortalHooks::InstallTimeMachine([&] { calls.push_back("travel"); }, [&] { calls.push_back("stop"); });
    PortalLevel::Put(level.secondary, {10, 5}, 90);
    level.Enter({0, 0.1f}, {0, -20});
    EXPECT_EQ(calls, (std::vector<std::string>{"invert", "travel"}));
}

TEST(PortalTransit, WithoutAPartnerNothingMovesAndThisPortalIsIgnored) {
    TransitLevel level;
    level.Enter({0, 0.1f}, {0, -20});
    ExpectNear(level.juno->transform()->position(), {0, 0.1f}, "stays");
    EXPECT_EQ(level.juno->exitPortal, Portable::ExitPortal::Main);
    EXPECT_FALSE(level.juno->isInPortalTransition);
}

TEST(PortalTransit, ExitAreaReArmsOnlyWhatCameOutOfIt) {
    TransitLevel level;
    PortalLevel::Put(level.secondary, {10, 5}, 90);
    level.Enter({0, 1.0f}, {0, 0});  // in the main portal's exit area, above its trigger
    level.Enter({0, 0.1f}, {0, -20});
    const Vector3 out = level.juno->transform()->position();
    ASSERT_EQ(level.juno->exitPortal, Portable::ExitPortal::Secondary);

    // Standing on the exit portal's trigger does not send her back; leaving the main portal's
    // exit area, which she did not come out of, does not re-arm her.
    level.Frames(3);
    EXPECT_EQ(level.juno->transform()->position(), out);
    EXPECT_EQ(level.juno->exitPortal, Portable::ExitPortal::Secondary);
    EXPECT_TRUE(level.juno->isInPortalTransition);

    level.juno->transform()->SetPosition({-30, 0});
    level.Frames(1);
    EXPECT_EQ(level.juno->exitPortal, Portable::ExitPortal::None);
    EXPECT_FALSE(level.juno->isInPortalTransition);
}

TEST(PortalTransit, CratesKeepTheirEntrySpeedPlusALittleCappedAt45) {
    struct Case {
        Vector2 velocity;
        float exit;
    };
    const Case cases[] = {{{0, 0}, 0.1962f}, {{4, -10}, 10.1962f}, {{0, 10}, 10.1962f}, {{0, -50}, 45}};
    for (const auto& c : cases) {
        TransitLevel level;
        PortalLevel::Put(level.secondary, {10, 5}, 0);
        // Where one step at that velocity ends just inside the trigger.
        GameObject* crate = level.Passenger(
            "Crate", "Platform", Vector2(-c.velocity.x * portal_test::k_Dt, 0.1f - c.velocity.y * portal_test::k_Dt));
        crate->AddComponent<Portable>();
        crate->SetActive(true);
        auto* body = crate->GetComponent<Rigidbody2D>();
        body->SetVelocity(c.velocity);
        level.Frames(1);
        EXPECT_NEAR(body->velocity().x, c.exit, 1e-4f) << c.velocity.y;
        EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
        EXPECT_EQ(crate->GetComponent<Portable>()->exitPortal, Portable::ExitPortal::Secondary);
    }
}

TEST(PortalTransit, ObjectsComeOutAsFarInFrontAsTheyWereFromTheEntryPivot) {
    for (float offset : {0.2f, -0.2f}) {
        TransitLevel level;
        PortalLevel::Put(level.secondary, {10, 5}, 180);
        GameObject* crate = level.Passenger("Crate", "Platform", {0.2f, offset});
        crate->AddComponent<Portable>();
        crate->SetActive(true);
        level.Frames(1);
        ExpectNear(crate->transform()->position(), {10 - 0.2f, 5}, std::to_string(offset));
    }
}

TEST(PortalTransit, BulletsFlyOnAtThePlayersBulletSpeedPointingOut) {
    TransitLevel level;
    level.juno->bulletSpeed = 7;
    PortalLevel::Put(level.secondary, {10, 5}, 45);
    GameObject* go = level.Passenger("PortalBullet", "Bullet", {0, 0.1f});
    auto* bullet = go->AddComponent<PortalBullet>();
    go->SetActive(true);
    go->GetComponent<Rigidbody2D>()->SetVelocity({0, -2});
    level.Frames(1);
    const Vector2 up(level.secondary->transform()->up());
    const Vector2 velocity = go->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(velocity.x, up.x * 7, 1e-4f);
    EXPECT_NEAR(velocity.y, up.y * 7, 1e-4f);
    const Vector3 heading = go->transform()->right();
    EXPECT_NEAR(heading.x, up.x, 1e-4f);
    EXPECT_NEAR(heading.y, up.y, 1e-4f);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(bullet->exitPortal, Portable::ExitPortal::Secondary);
}

TEST(PortalTransit, BulletsIntoAnUnpairedPortalGoBackToTheirPool) {
    TransitLevel level;
    GameObject* owner = GameObject::Create("Shooter");
    auto* pool = owner->AddComponent<PortalTestPool>();
    GameObject* go = level.Passenger("PortalBullet", "Bullet", {0, 0.1f});
    go->AddComponent<PortalBullet>()->bulletPool = pool;
    go->SetActive(true);
    level.Frames(1);
    EXPECT_EQ(pool->returned, std::vector<GameObject*>{go});
    ExpectNear(go->transform()->position(), {0, 0.1f}, "not moved");
}

TEST(PortalTransit, TheReplayCloneEndsTheReplayAndStays) {
    TransitLevel level;
    int stops = 0;
    PortalHooks::InstallTimeMachine(nullptr, [&] { ++stops; });
    PortalLevel::Put(level.secondary, {10, 5}, 90);
    GameObject* clone = level.Passenger("Juno(Replay)", "Player", {0, 0.1f});
    clone->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    clone->AddComponent<PlayerCharacterBase>();
    clone->SetActive(true);
    level.Frames(1);
    EXPECT_EQ(stops, 1);
    ExpectNear(clone->transform()->position(), {0, 0.1f}, "clone");
}

TEST(PortalTransit, UntaggedObjectsDoNotPass) {
    TransitLevel level;
    PortalLevel::Put(level.secondary, {10, 5}, 90);
    GameObject* crate = level.Passenger("Crate", "Platform", {0, 0.3f});
    crate->SetTag("Untagged");
    crate->AddComponent<Portable>();
    crate->SetActive(true);
    level.Frames(1);
    ExpectNear(crate->transform()->position(), {0, 0.3f}, "untagged");
}

// A crate dropped onto the floor portal pops out of a wall portal facing +x, and is re-armed
// once it has left the exit area.
TEST(PortalTransit, ACrateFallsThroughTheFloorAndOutOfTheWall) {
    PortalLevel level;
    PortalLevel::Wall({-3, -1}, {3, 0});
    PortalLevel::Wall({9, 0}, {10, 10});
    level.holder->SpawnPortal({0, 0}, {0, 1}, true);
    level.holder->SpawnPortal({10, 5}, {1, 0}, false);
    GameObject* go = GameObject::Create("Crate");
    go->SetActive(false);
    go->SetTag("Portable");
    go->SetLayer(Layer("Platform"));
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    auto* crate = go->AddComponent<Portable>();
    go->transform()->SetPosition({0, 2});
    go->SetActive(true);

    level.Frames(40);
    EXPECT_GT(go->transform()->position().x, 10);
    EXPECT_EQ(crate->exitPortal, Portable::ExitPortal::Secondary);
    level.Frames(100);
    EXPECT_GT(go->transform()->position().x, 12);
    EXPECT_EQ(crate->exitPortal, Portable::ExitPortal::None);
}

}  // namespace
}  // namespace folio
