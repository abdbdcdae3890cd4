// Juno's portal gun: the aim cone, the delayed beam, firing on release, direct placement on
// near surfaces and the bullet pool. Juno, her input and her portal holder come from the game's
// templates; walls are boxes on the "Platform" layer.

#include "player/PlayerCharacter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "input/PlayerInput.h"
#include "player/BeamHelper.h"
#include "portals/Portal.h"
#include "portals/PortalBullet.h"
#include "portals/PortalHolder.h"
#include "world/MultiTags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Dt = 0.02f;
// Juno stands at the origin; her muzzle is this far above her feet.
constexpr Vector2 k_Muzzle{0, 1.2f};

GameObject* Box(Vector2 min, Vector2 max, std::vector<std::string> multiTags = {}) {
    GameObject* go = GameObject::Create("Wall");
    go->SetActive(false);
    go->SetLayer(Layers::NameToLayer("Platform"));
    go->transform()->SetPosition((min + max) * 0.5f);
    go->AddComponent<BoxCollider2D>()->SetSize(max - min);
    if (!multiTags.empty()) go->AddComponent<MultiTags>()->tags = std::move(multiTags);
    go->SetActive(true);
    return go;
}

struct AimLevel {
    Engine engine;
    PlayerCharacter* juno = nullptr;

    AimLevel() {
        Instantiate(Template::Load("PlayerInput"));
        Box({-40, -1}, {40, 0});
        juno = Instantiate(Template::Load("Juno"))->GetComponent<PlayerCharacter>();
        Frames(5);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    void Aim(Vector2 target) { engine.input().SetMouseWorld(target); }
    void Key(KeyCode key, bool down) { engine.input().QueueKey(key, down); }
    // Down for `heldFrames`, then up; the release fires in the physics step of the next frame.
    void Click(KeyCode key, int heldFrames = 2) {
        Key(key, true);
        Frames(heldFrames);
        Key(key, false);
        Frames(2);
    }

    bool BeamShown() const { return BeamHelper::Instance()->gameObject()->activeSelf(); }
    Portal* MainPortal() const { return PortalHolder::Instance()->mainPortal.get(); }
    Portal* SecondaryPortal() const { return PortalHolder::Instance()->secondaryPortal.get(); }
    static bool Placed(const Portal* portal) { return portal->gameObject()->activeSelf(); }
    size_t Lent() const { return juno->usedBullets.size(); }
    GameObject* LastLent() const { return juno->usedBullets.back().get(); }
};

TEST(AimTest, TheRightStickAimsFromTheMuzzleWhereverJunoStands) {
    AimLevel level;
    level.juno->transform()->SetPosition({30, 0, 0});
    level.engine.input().SetPadAxis(PadAxis::RightStickX, 0);
    level.engine.input().SetPadAxis(PadAxis::RightStickY, 1);  // straight up
    level.Frames(2);
    ASSERT_EQ(PlayerInput::Instance()->inputType, InputType::Controller);
    const Vector2 aim = level.juno->AimDirection();
    EXPECT_NEAR(aim.x, 0, 1e-4);
    EXPECT_NEAR(aim.y, 1, 1e-4);
}

TEST(AimTest, BulletStartFollowsTheCone) {
    // Within 75 degrees of the horizontal the start lies on a vertical line cos 75 x 1.25
    // (0.3235) in front of the muzzle; steeper shots start 1.25 out.
    struct Case {
        float degrees, rotation, distance;
    };
    const float line = std::cos(75 * Mathf::Deg2Rad) * 1.25f;
    const Case cases[] = {
        {0, 0, line},
        {60, 60, line / std::cos(60 * Mathf::Deg2Rad)},
        {80, 80, 1.25f},
        {90, 90, 1.25f},
        {180, 180, line},
        {-80, -80, 1.25f},
        {-135, 225, line / std::cos(45 * Mathf::Deg2Rad)},
        {-90, -90, 1.25f},
    };
    AimLevel level;
    for (const Case& c : cases) {
        const Vector2 direction{std::cos(c.degrees * Mathf::Deg2Rad), std::sin(c.degrees * Mathf::Deg2Rad)};
        level.Aim(k_Muzzle + direction * 10);
        level.Frames(1);
        EXPECT_NEAR(level.juno->CalcLaserRotation(), c.rotation, 1e-3) << c.degrees;
        EXPECT_NEAR(Vector2::Distance(level.juno->CalcBulletSpawnPosition(), k_Muzzle), c.distance, 1e-4) << c.degrees;
    }
}

TEST(AimTest, BulletStartsAtATargetNearerThanTheStart) {
    AimLevel level;
    level.Aim(k_Muzzle + Vector2{0.2f, 0});
    level.Frames(1);
    const Vector2 start = level.juno->CalcBulletSpawnPosition();
    EXPECT_NEAR(start.x, 0.2f, 1e-5);
    EXPECT_NEAR(start.y, k_Muzzle.y, 1e-5);
}

TEST(AimTest, BeamShowsAfterAFifthOfASecondHeldAndGoesOnRelease) {
    AimLevel level;
    Box({6, 0}, {7, 8});
    level.Aim(k_Muzzle + Vector2{10, 0});
    level.Key(KeyCode::Mouse0, true);
    level.Frames(9);  // 0.18 s held
    EXPECT_FALSE(level.BeamShown());
    level.Frames(3);  // 0.24 s
    ASSERT_TRUE(level.BeamShown());
    const BeamHelper& beam = *BeamHelper::Instance();
    EXPECT_NEAR(beam.endPosition.x, 6, 1e-3);    // the wall's face
    EXPECT_NEAR(beam.startPosition.x, 2, 1e-3);  // 2 units out from the muzzle
    EXPECT_EQ(beam.TextureRepeats(), 4);
    EXPECT_TRUE(level.juno->portalBulletSpawnPoint->activeSelf());

    level.Key(KeyCode::Mouse0, false);
    level.Frames(1);
    EXPECT_FALSE(level.BeamShown());
    level.Frames(1);
    EXPECT_FALSE(level.juno->portalBulletSpawnPoint->activeSelf());  // hidden by the shot
}

// The page-passed screen (and a lost page, or a transition) takes the controls with the keys'
// values kept: a fire button still held then neither keeps the beam up nor fires on its release.
TEST(AimTest, ControlsTakenAwayTakeTheBeamAndTheShot) {
    AimLevel level;
    level.Aim(k_Muzzle + Vector2{10, 0});
    level.Key(KeyCode::Mouse0, true);
    level.Frames(12);
    ASSERT_TRUE(level.BeamShown());
    PlayerInput::Instance()->ReleaseControl(false);
    level.Frames(15);
    EXPECT_FALSE(level.BeamShown());
    level.Key(KeyCode::Mouse0, false);
    level.Frames(3);
    EXPECT_EQ(level.Lent(), 0u);
}

// Every frame a fire button is held starts its own wait of a fifth of a second, and the beam
// shows where such a wait ends with a button held, whichever press began it.
TEST(AimTest, BeamShowsAFifthOfASecondAfterAFrameWithAButtonHeld) {
    struct Press {
        float time;  // seconds after the first press
        bool down;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        float shownAt;  // seconds after the first press; negative: never
    };
    const Case cases[] = {
        {"held", {{0, true}}, 0.2f},
        {"a quick tap", {{0, true}, {0.1f, false}}, -1},
        {"pressed again at 0.15 s", {{0, true}, {0.1f, false}, {0.15f, true}}, 0.2f},
        {"pressed again at 0.3 s", {{0, true}, {0.1f, false}, {0.3f, true}}, 0.5f},
    };
    constexpr float k_FrameTime = 0.025f;
    constexpr int k_Frames = 32;  // 0.8 s
    for (const Case& c : cases) {
        AimLevel level;
        level.Aim(k_Muzzle + Vector2{10, 10});
        float shownAt = -1;
        int releases = 0;
        for (int frame = 0; frame < k_Frames; ++frame) {
            const float time = static_cast<float>(frame) * k_FrameTime;
            for (const Press& press : c.presses) {
                if (std::lround(press.time / k_FrameTime) != frame) continue;
                level.Key(KeyCode::Mouse0, press.down);
                releases += press.down ? 0 : 1;
            }
            level.engine.RunFrame(k_FrameTime);
            if (shownAt < 0 && level.BeamShown()) shownAt = time;
        }
        if (c.shownAt < 0) {
            EXPECT_LT(shownAt, 0) << c.name;
        } else {
            // The wait ends in the first frame at or after its end.
            EXPECT_GE(shownAt, c.shownAt - 1e-4f) << c.name;
            EXPECT_LT(shownAt, c.shownAt + k_FrameTime) << c.name;
            EXPECT_TRUE(level.BeamShown()) << c.name;  // and stays while the button is held
        }
        EXPECT_EQ(level.Lent(), static_cast<size_t>(releases)) << c.name;  // every release fired
    }
}

TEST(AimTest, BeamTextureRepeatsOncePerWholeUnit) {
    AimLevel level;
    BeamHelper& beam = *BeamHelper::Instance();
    for (const auto& [length, repeats] : {std::pair{0.5f, 0}, {3.9f, 3}, {4.0f, 4}}) {
        beam.startPosition = {1, 1};
        beam.endPosition = {1 - length, 1};
        EXPECT_EQ(beam.TextureRepeats(), repeats) << length;
    }
}

TEST(AimTest, FiresOnReleaseOnlyAndOncePerFrame) {
    AimLevel level;
    level.Aim(k_Muzzle + Vector2{10, 10});
    level.Key(KeyCode::Mouse0, true);
    level.Frames(20);
    EXPECT_EQ(level.Lent(), 0u);  // holding never fires
    level.Key(KeyCode::Mouse0, false);
    level.Frames(1);
    ASSERT_TRUE(level.juno->input->GetFireMain().Up);
    EXPECT_EQ(level.Lent(), 0u);
    // A long frame: two physics steps, so the state callbacks see the release twice.
    level.engine.RunFrame(2 * k_Dt);
    EXPECT_EQ(level.Lent(), 1u);
    level.Frames(3);
    EXPECT_EQ(level.Lent(), 1u);
}

TEST(AimTest, MainAndSecondaryBulletsCarryTheirPortal) {
    struct Case {
        std::vector<KeyCode> keys;
        bool isMain;
        const char* name;
    };
    const Case cases[] = {
        {{KeyCode::Mouse0}, true, "PortalBullet(Main)"},
        {{KeyCode::Mouse1}, false, "PortalBullet"},
        {{KeyCode::Mouse0, KeyCode::Mouse1}, true, "PortalBullet(Main)"},  // both: main only
    };
    for (const Case& c : cases) {
        AimLevel level;
        level.Aim(k_Muzzle + Vector2{10, 10});
        for (KeyCode key : c.keys) level.Key(key, true);
        level.Frames(2);
        for (KeyCode key : c.keys) level.Key(key, false);
        level.Frames(2);
        ASSERT_EQ(level.Lent(), 1u) << c.name;
        GameObject* bullet = level.LastLent();
        EXPECT_EQ(bullet->name(), c.name);
        EXPECT_EQ(bullet->GetComponent<PortalBullet>()->isMainPortal, c.isMain);
        const Vector2 velocity = bullet->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_NEAR(velocity.x, 5 * std::sqrt(0.5f), 1e-3);
        EXPECT_NEAR(velocity.y, 5 * std::sqrt(0.5f), 1e-3);
    }
}

TEST(AimTest, ANearSurfaceGetsItsPortalAtOnce) {
    struct Case {
        float distance;
        std::vector<std::string> multiTags;
        KeyCode key;
        bool placed, bullet;
    };
    const Case cases[] = {
        {1.9f, {}, KeyCode::Mouse0, true, false},
        {1.9f, {}, KeyCode::Mouse1, true, false},
        {2.1f, {}, KeyCode::Mouse0, false, true},
        {1.9f, {"NoPortals"}, KeyCode::Mouse0, false, false},
        {1.9f, {"NoMainPortals"}, KeyCode::Mouse0, false, false},
        {1.9f, {"NoMainPortals"}, KeyCode::Mouse1, true, false},
        {1.9f, {"NoSecondaryPortals"}, KeyCode::Mouse1, false, false},
    };
    for (const Case& c : cases) {
        AimLevel level;
        Box({c.distance, 0}, {c.distance + 1, 6}, c.multiTags);
        level.Aim(k_Muzzle + Vector2{10, 0});
        level.Click(c.key);
        const bool isMain = c.key == KeyCode::Mouse0;
        Portal* portal = isMain ? level.MainPortal() : level.SecondaryPortal();
        Portal* other = isMain ? level.SecondaryPortal() : level.MainPortal();
        const std::string what = std::to_string(c.distance) + (c.multiTags.empty() ? "" : " " + c.multiTags[0]);
        EXPECT_EQ(AimLevel::Placed(portal), c.placed) << what;
        EXPECT_FALSE(AimLevel::Placed(other)) << what;
        EXPECT_EQ(level.Lent(), c.bullet ? 1u : 0u) << what;
        if (c.placed) {
            EXPECT_NEAR(portal->transform()->position().x, c.distance, 1e-3) << what;
        }
    }
}

TEST(AimTest, ANearSurfaceFacesOutAlsoWithTheWorldInverted) {
    AimLevel level;
    PlayerInput::Instance()->IsInverted = true;
    Box({1.5f, 0}, {2.5f, 6});
    level.Aim(k_Muzzle + Vector2{10, 0});
    level.Click(KeyCode::Mouse0);
    ASSERT_TRUE(AimLevel::Placed(level.MainPortal()));
    const Vector3 up = level.MainPortal()->transform()->up();
    EXPECT_NEAR(up.x, -1, 1e-4);  // out of the wall, towards Juno
}

TEST(AimTest, BulletsComeFromThePoolAndAStrayReturnsAfterTenSeconds) {
    AimLevel level;
    ASSERT_EQ(level.juno->freeBullets.size(), 10u);
    for (const auto& bullet : level.juno->freeBullets) EXPECT_FALSE(bullet->activeSelf());
    GameObject* first = level.juno->freeBullets.front().get();

    level.Aim(k_Muzzle + Vector2{10, 10});
    level.Click(KeyCode::Mouse0);
    ASSERT_EQ(level.Lent(), 1u);
    EXPECT_EQ(level.LastLent(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(level.juno->freeBullets.size(), 9u);

    level.Frames(static_cast<int>(9.8f / k_Dt));
    EXPECT_EQ(level.Lent(), 1u);
    level.Frames(static_cast<int>(0.4f / k_Dt));
    EXPECT_EQ(level.Lent(), 0u);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(level.juno->freeBullets.back().get(), first);
}

TEST(AimTest, PoolMakesAnEleventhAndKeepsTen) {
    AimLevel level;
    PlayerCharacterBase& pool = *level.juno;
    std::vector<Ref<GameObject>> lent;
    for (int i = 0; i < 11; ++i) lent.push_back(pool.CreateBullet({}, Quaternion::identity()));
    EXPECT_TRUE(pool.freeBullets.empty());
    EXPECT_EQ(lent.back()->GetComponent<PortalBullet>()->bulletPool.get(), &pool);

    for (const auto& bullet : lent) bullet->GetComponent<PortalBullet>()->DestroyBullet();
    pool.DestroyBullet(lent.front().get());  // a second return is ignored
    EXPECT_EQ(pool.freeBullets.size(), 10u);
    EXPECT_TRUE(pool.usedBullets.empty());
    EXPECT_FALSE(lent.back());  // the last one returned
    EXPECT_FALSE(lent.front()->activeSelf());
}

TEST(AimTest, AFlyingBulletOpensItsPortalWhereItStrikes) {
    AimLevel level;
    Box({8, 0}, {9, 8});
    level.Aim(k_Muzzle + Vector2{10, 0});
    level.Click(KeyCode::Mouse1);
    ASSERT_EQ(level.Lent(), 1u);
    level.Frames(static_cast<int>(2.0f / k_Dt));  // 8 units at 5 per second
    EXPECT_TRUE(AimLevel::Placed(level.SecondaryPortal()));
    EXPECT_NEAR(level.SecondaryPortal()->transform()->position().x, 8, 0.01);
    EXPECT_EQ(level.Lent(), 0u);
}

}  // namespace
}  // namespace folio
