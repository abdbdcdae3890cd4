// Turning the page upside down: what turns and where it lands, crates at rest, the dust, the
// input's axes, the camera's up, a climb cut short, and the flip a portal passage sets off.

#include "GravityTestPage.h"

#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleSystem.h"
#include "portals/PortalHolder.h"
#include "portals/PortalHooks.h"
#include "support/PlatformBox.h"

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folio {
namespace {

using gravity_test::GravityPage;
using gravity_test::Invertible;
using gravity_test::InvertibleCrate;

// Position and rotation taken together, so that a turn and its undoing can each be checked with a
// single comparison that adds no tolerance of its own.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
};

Pose PoseOf(const GameObject* go) { return {go->transform()->position(), go->transform()->rotation()}; }

// The child is looked up by name under the inverter and used unchecked, so the GravityInverter
// template must carry a child of that name.
ParticleSystem* Dust(GravityPage& page, const char* child) {
    return page.inverter->transform()->Find(child)->GetComponent<ParticleSystem>();
}

TEST(GravityInverter, AFlipTurnsObjectsAboutTheOriginAndCratesLandUpright) {
    GravityPage page;
    GameObject* sign = Invertible("Sign", {3, 2});
    GameObject* crate = InvertibleCrate({-4, 1});
    // The page's tiles turn without being named.
    GameObject* tiles = GameObject::Create("Ground");
    tiles->SetTag("Tilemap");
    tiles->transform()->SetPosition({5, 5});
    page.Frames(1);
    // Read after the frame, not taken from the spawn point: nothing holds the crate up, so it may
    // already have begun to fall.
    const Vector3 cratePosition = crate->transform()->position();
    page.inverter->Invert();

    // A half turn about the origin negates x and y, so (3, 2) lands on (-3, -2). No frame runs
    // after Invert, so the turn has to be complete when the call returns.
    EXPECT_EQ(sign->transform()->position(), (Vector3{-3, -2, 0}));
    EXPECT_NEAR(sign->transform()->up().y, -1, 1e-6f) << "upside down";
    EXPECT_EQ(tiles->transform()->position(), (Vector3{-5, -5, 0}));
    EXPECT_EQ(crate->transform()->position(), (Vector3{-cratePosition.x, -cratePosition.y, 0}));
    EXPECT_NEAR(crate->transform()->up().y, 1, 1e-6f) << "the crate stays upright";
    EXPECT_TRUE(page.inverter->IsInverted());
}

TEST(GravityInverter, TwoFlipsPutEverythingBackExactly) {
    GravityPage page;
    testsupport::JunoOnAFloor floor;
    GameObject* sign = Invertible("Sign", {3, 2}, 30);
    GameObject* crate = InvertibleCrate({-4, 0.5f});
    // Named in the scene's list and registered as well: it turns once per flip, not twice.
    GameObject* listed = Invertible("Listed", {7, -1.5f}, -12);
    page.inverter->objectsToRotate.emplace_back(listed);
    page.Frames(20);
    // The order matters: index 2 below means the listed object.
    const std::vector<GameObject*> objects{sign, crate, listed};
    std::vector<Pose> before;
    for (GameObject* go : objects) before.push_back(PoseOf(go));
    const Vector3 junoBefore = floor.juno->transform()->position();

    page.inverter->Invert();
    // Catches what the round trip cannot. An object turned twice in one flip would make a full
    // circle and stand where it began, and would then also pass the comparison after the second
    // flip.
    EXPECT_NE(PoseOf(listed), before[2]);
    page.inverter->Invert();

    // No frame has run between the two flips or since, so physics has had no chance to move
    // anything and whatever difference remains comes from the turning itself.
    for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(PoseOf(objects[i]), before[i]) << objects[i]->name();
    // Her turn is her own (a rotation about the origin and one about her pivot, each not quite
    // exact in floating point), so she comes back to within a hair.
    const Vector3 junoAfter = floor.juno->transform()->position();
    EXPECT_NEAR(junoAfter.x, junoBefore.x, 1e-4f);
    EXPECT_NEAR(junoAfter.y, junoBefore.y, 1e-4f);
    EXPECT_FALSE(page.inverter->IsInverted());
    EXPECT_FALSE(floor.input->IsInverted);
}

TEST(GravityInverter, CratesAreAtRestAfterAFlipWhateverTheirSpeed) {
    struct Case {
        const char* name;
        Vector2 velocity;
        float spin;  // degrees per second
    };
    const Case cases[] = {{"AtRest", {0, 0}, 0}, {"Sliding", {6, 0}, 0}, {"Flung", {-30, 25}, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GravityPage page;
        GameObject* crate = InvertibleCrate({2, 5});
        page.Frames(1);
        auto* body = crate->GetComponent<Rigidbody2D>();
        body->SetVelocity(c.velocity);
        body->SetAngularVelocity(c.spin);
        // Three steps under way before the flip, so the crate is really travelling, and even the
        // one set to zero has had time to start falling.
        page.Frames(3);
        page.inverter->Invert();
        // Read before another frame runs, since the next step would let gravity give the crate
        // speed again and the exact zero would no longer hold.
        EXPECT_EQ(body->velocity(), Vector2::zero());
        EXPECT_EQ(body->angularVelocity(), 0);
    }
}

TEST(GravityInverter, ExactlyOneDustListPlaysOnEachFlip) {
    GravityPage page;
    ParticleSystem* floorDust = Dust(page, "FloorDust");
    ParticleSystem* ceilingDust = Dust(page, "CeilingDust");
    // Neither dust nor sound may start just because the page has loaded; only a flip sets them
    // off.
    page.Frames(5);
    EXPECT_FALSE(floorDust->isPlaying());
    EXPECT_FALSE(ceilingDust->isPlaying());
    ASSERT_NE(page.inverter->turnAudio.get(), nullptr);
    EXPECT_FALSE(page.inverter->turnAudio->isPlaying());

    page.inverter->Invert();
    page.Frames(1);
    EXPECT_TRUE(floorDust->isPlaying()) << "the first flip of an upright page";
    EXPECT_FALSE(ceilingDust->isPlaying());
    EXPECT_TRUE(page.inverter->turnAudio->isPlaying()) << "the page turning over";

    // 120 frames of 0.02 s make 2.4 s. Without this pause the floor's dust could still be playing
    // from the first flip and spoil the check after the second.
    page.Frames(120);  // the floor's dust settles
    page.inverter->Invert();
    page.Frames(1);
    EXPECT_FALSE(floorDust->isPlaying());
    EXPECT_TRUE(ceilingDust->isPlaying()) << "the flip back";
}

TEST(GravityInverter, WhileInvertedTheRunKeysReadReversed) {
    GravityPage page;
    testsupport::JunoOnAFloor floor;
    page.Frames(5);
    // D stays down through both flips, so each change of sign comes from the inverter and not from
    // a new key press.
    page.Key(KeyCode::D, true);
    page.Frames(2);
    EXPECT_GT(floor.input->Horizontal.Value, 0);

    page.inverter->Invert();
    page.Frames(2);
    EXPECT_TRUE(floor.input->IsInverted);
    EXPECT_LT(floor.input->Horizontal.Value, 0);

    page.inverter->Invert();
    page.Frames(2);
    EXPECT_GT(floor.input->Horizontal.Value, 0);
}

TEST(GravityInverter, TheCameraTurnsWithTheInverter) {
    GravityPage page;
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    auto* rig = camera->AddComponent<FollowCamera>();
    page.Frames(2);
    EXPECT_EQ(rig->worldUpOverride.get(), page.inverter->transform());
    EXPECT_NEAR(rig->worldUp().y, 1, 1e-6f);

    page.inverter->Invert();
    // The rig's up follows the inverter at once, with no frame between, while the camera's own
    // roll takes time: it gets 150 frames, or 3 s, and a looser tolerance.
    EXPECT_NEAR(rig->worldUp().y, -1, 1e-6f);
    page.Frames(150);
    EXPECT_NEAR(camera->transform()->up().y, -1, 1e-3f) << "the view has rolled over";
}

TEST(GravityInverter, AnObjectRegisteredWhileTheInverterSleepsNeverTurns) {
    GravityPage page;
    page.inverter->gameObject()->SetActive(false);
    GameObject* sign = Invertible("Sign", {3, 2});
    page.Frames(2);
    page.inverter->gameObject()->SetActive(true);
    page.inverter->Invert();
    // Waking the inverter again does not make up for the missed registration; a registered sign
    // would now be at (-3, -2).
    EXPECT_EQ(sign->transform()->position(), (Vector3{3, 2, 0}));
}

// Juno hanging from a ledge and climbing: the flip stops the climb where she is.
TEST(GravityInverter, AFlipDuringAClimbCancelsIt) {
    constexpr float k_Face = 3, k_Top = 5.5f;
    GravityPage page;
    testsupport::JunoOnAFloor floor;
    // Centred on x 8 and 10 wide, the box has its left face at x 3; centred on y 2.75 and 5.5
    // high, it reaches from 0 up to k_Top.
    testsupport::MakeBox({k_Face + 5, k_Top / 2}, {10, k_Top});
    PlayerCharacter* juno = floor.juno;
    // Runs frames of 1/60 s until the condition holds or the limit is spent. The condition is
    // tested before each frame, so one that already holds costs none, and once more at the end for
    // the result.
    auto until = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) page.engine.RunFrame(1.0f / 60);
        return done();
    };
    page.Frames(5);
    page.Key(KeyCode::D, true);
    page.Frames(3);
    page.Key(KeyCode::Space, true);
    page.Frames(20);
    page.Key(KeyCode::Space, false);
    ASSERT_TRUE(until([&] { return juno->IsHanging(); }, 120));
    page.Key(KeyCode::D, false);
    page.Frames(5);
    page.Key(KeyCode::W, true);
    // The flip must come after the climb has begun, or there would be nothing to cancel.
    ASSERT_TRUE(until([&] { return juno->climbAnimationStarted; }, 60));
    page.Key(KeyCode::W, false);

    page.inverter->Invert();
    // The flag is up as soon as Invert returns, but the climb itself winds down over the following
    // frames.
    EXPECT_TRUE(juno->cancelClimbing);
    EXPECT_TRUE(until([&] { return !juno->IsClimbing(); }, 120)) << "the climb ends";
}

// Juno walks into a wall portal and comes out of one in the floor behind her; her passage
// flips the page, portals and all.
TEST(GravityInverter, JunosOwnPortalPassageFlipsThePage) {
    GravityPage page;
    page.engine.input().SetMouseWorld(Vector2{});
    testsupport::JunoOnAFloor floor;
    // Centred on x 11 and 2 wide, the wall has its face at x 10, which is where the first portal
    // is placed, facing left towards her.
    testsupport::MakeBox({11, 3}, {2, 6});
    PortalHolder* holder = PortalHolder::Instance();
    holder->SpawnPortal({10, 1.2f}, {-1, 0}, true);
    holder->SpawnPortal({-6, 0}, {0, 1}, false);
    GameObject* sign = Invertible("Sign", {3, 2});
    page.Frames(10);
    // Placing the portals must not flip the page by itself, or the loop below would prove nothing
    // about her passage.
    ASSERT_FALSE(page.inverter->IsInverted());
    const Vector3 mainBefore = holder->GetMainPortal()->transform()->position();

    page.Key(KeyCode::D, true);
    bool flipped = false;
    // Stops at the first frame that finds the page turned, so a later passage cannot turn it back
    // before the checks. The limit is 300 frames, or 6 s.
    for (int i = 0; i < 300 && !flipped; ++i) {
        page.Frames(1);
        flipped = page.inverter->IsInverted();
    }
    ASSERT_TRUE(flipped);
    EXPECT_TRUE(floor.input->IsInverted);
    EXPECT_EQ(sign->transform()->position(), (Vector3{-3, -2, 0}));
    const Vector3 main = holder->GetMainPortal()->transform()->position();
    EXPECT_EQ(main, (Vector3{-mainBefore.x, -mainBefore.y, mainBefore.z})) << "the portals turn with the page";
    // The hooks are cleared through a static call, not through the page, so that none are left for
    // the next test.
    PortalHooks::Clear();
}

}  // namespace
}  // namespace folio
