// The time machine from the game's templates on a small page built in code, played through real
// frames with keys: Juno waits, walks right into a wall portal and comes up out of a floor portal
// behind her start. Her passage travels: the tracked crate jumps back, and the ghost replays her
// run from the start until it touches her, a portal, or the end of the recording.

#include "timemachine/TimeMachine.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/CharacterController2D.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"
#include "portals/PortalHolder.h"
#include "portals/PortalHooks.h"
#include "timemachine/PlayerInputRecorder.h"
#include "timemachine/ReplayingPlayer.h"
#include "timemachine/RewindMark.h"

#include "support/LogCapture.h"
#include "support/PlatformBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;
// Juno's start, the tracked crate's start and the two portals.
const Vector3 k_Start{0, 0, 0};
const Vector3 k_CrateStart{-8, 0.5f, 0};
constexpr float k_WallX = 10;
constexpr float k_FloorPortalX = -3;
// How long she waits before walking, in frames: long enough for her to reach the ghost's start
// after the travel and meet it there.
constexpr int k_WaitFrames = 90;

struct TravelPage {
    Engine engine;
    PlayerInput* input = nullptr;
    PlayerCharacter* juno = nullptr;
    TimeMachine* machine = nullptr;
    GameObject* crate = nullptr;
    GameObject* marker = nullptr;
    std::vector<Vector3> junoPath;  // one position per frame from the first
    int waitFrames = k_WaitFrames;

    explicit TravelPage(int wait = k_WaitFrames) : waitFrames(wait) {
        Log::SetConsoleEnabled(false);
        engine.input().SetMouseWorld(Vector2{});
        input = Instantiate(Template::Load("PlayerInput"))->GetComponent<PlayerInput>();
        testsupport::MakeBox({5, -0.5f}, {40, 1});
        testsupport::MakeBox({k_WallX + 1, 3}, {2, 6});
        juno = Instantiate(Template::Load("Juno"), k_Start)->GetComponent<PlayerCharacter>();
        PortalHolder::Instance()->SpawnPortal({k_WallX, 1.2f}, {-1, 0}, true);
        PortalHolder::Instance()->SpawnPortal({k_FloorPortalX, 0}, {0, 1}, false);
        crate = Instantiate(Template::Load("Crate"), k_CrateStart);
        marker = GameObject::Create("Marker");
        GameObject* go = Instantiate(Template::Load("TimeMachine"));
        machine = go->GetComponent<TimeMachine>();
        machine->objectsToTrack = {crate, marker};
    }
    ~TravelPage() {
        PortalHooks::Clear();
        Log::SetConsoleEnabled(true);
    }

    void Key(KeyCode key, bool down) { engine.input().QueueKey(key, down); }
    void Frame() {
        engine.RunFrame(k_Frame);
        junoPath.push_back(juno->transform()->position());
    }
    GameObject* Clone() const { return machine->replayJuno.get(); }
    // Runs frames until `done` holds, at most `most`; false if it never did.
    template <class F>
    bool FramesUntil(F done, int most = 600) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Waits, walks right into the wall portal and lets go as she comes up out of the floor.
    void RecordAndTravel() {
        for (int i = 0; i < waitFrames; ++i) Frame();
        Key(KeyCode::D, true);
        ASSERT_TRUE(FramesUntil([&] { return machine->alreadyTravelled; })) << "she never passed the portal";
        Key(KeyCode::D, false);
    }
};

TEST(TimeTravel, HerFirstPassagePutsTheTrackedCrateBackAndWakesTheGhostAtHerStart) {
    TravelPage page;
    // Her tuning as the page sets it, not the ghost template's: the ghost moves as she does.
    page.juno->maxSpeed = 8;
    page.Frame();
    ASSERT_NE(page.Clone(), nullptr);
    EXPECT_FALSE(page.Clone()->activeSelf());
    EXPECT_EQ(page.Clone()->name(), "ReplayJuno");
    page.crate->transform()->SetPosition({-6, 0.5f, 0});

    page.RecordAndTravel();
    const Vector3 junoAfter = page.juno->transform()->position();
    EXPECT_NEAR(junoAfter.x, k_FloorPortalX, 1.0f) << "she stays where the portal put her";
    EXPECT_EQ(page.crate->transform()->position(), k_CrateStart);
    GameObject* clone = page.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->activeSelf());
    EXPECT_EQ(clone->transform()->position(), k_Start);
    auto* ghost = clone->GetComponent<ReplayingPlayer>();
    EXPECT_EQ(ghost, ReplayingPlayer::Instance());
    EXPECT_EQ(ghost->maxSpeed, 8);
    EXPECT_TRUE(page.machine->recoder->startReplaying);
    auto* mark = page.machine->GetComponentInChildren<RewindMark>();
    ASSERT_NE(mark, nullptr);
    EXPECT_GE(mark->ShownFor(), 0);
    EXPECT_TRUE(mark->mark->activeSelf());
    page.FramesUntil([&] { return mark->ShownFor() < 0; }, 120);
    EXPECT_FALSE(mark->mark->activeSelf()) << "the rewind mark is short";
}

// The ghost walks her recorded path frame for frame, a whole number of frames later, until it
// reaches the wall portal she passed; there it vanishes, and her next passage starts nothing.
// Frames of 1/60 s against steps of 1/50 s: six waits put the travel at each place among the
// steps.
class GhostPath : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(TimeTravel, GhostPath, ::testing::Range(k_WaitFrames, k_WaitFrames + 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Waits" + std::to_string(info.param) + "Frames";
                         });

TEST_P(GhostPath, TheGhostWalksHerPathExactlyAndVanishesAtThePortal) {
    TravelPage page(GetParam());
    testsupport::LogCapture log;
    page.RecordAndTravel();
    const size_t travelFrame = page.junoPath.size();
    const std::vector<Vector3> recorded = page.junoPath;

    std::vector<Vector3> ghostPath;
    std::optional<Vector3> lastGhost;
    const bool vanished = page.FramesUntil([&] {
        GameObject* clone = page.Clone();
        if (!clone) return true;
        lastGhost = clone->transform()->position();
        ghostPath.push_back(*lastGhost);
        return false;
    });
    ASSERT_TRUE(vanished);
    ASSERT_GT(ghostPath.size(), static_cast<size_t>(k_WaitFrames));

    // The first frame the ghost leaves its start lines up with the first she left hers.
    auto firstMove = [](const std::vector<Vector3>& path) {
        for (size_t i = 1; i < path.size(); ++i)
            if (path[i].x != path[0].x) return i;
        return path.size();
    };
    const size_t hers = firstMove(recorded), its = firstMove(ghostPath);
    ASSERT_LT(its, ghostPath.size());
    ASSERT_GE(its, hers);
    const size_t offset = its - hers;
    size_t compared = 0;
    for (size_t i = offset; i < ghostPath.size() && i - offset < travelFrame; ++i, ++compared) {
        const Vector3& a = recorded[i - offset];
        const Vector3& b = ghostPath[i];
        ASSERT_NEAR(a.x, b.x, 1e-4) << "frame " << i - offset;
        ASSERT_NEAR(a.y, b.y, 1e-4) << "frame " << i - offset;
    }
    EXPECT_GT(compared, static_cast<size_t>(k_WaitFrames + 30));

    // Vanished at the portal: the effect above where it stood, the replay stopped.
    // (The ghost moved on in the frame it vanished, at most one frame's run of its full speed.)
    ASSERT_TRUE(lastGhost.has_value());
    EXPECT_NEAR(lastGhost->x, k_WallX, 1.0f);
    GameObject* puff = GameObject::Find("VanishEffect");
    ASSERT_NE(puff, nullptr);
    const Vector3 moved = puff->transform()->position() - *lastGhost;
    EXPECT_NEAR(moved.x, 0, page.juno->maxSpeed * Time::fixedDeltaTime() + 1e-4f);
    EXPECT_FLOAT_EQ(moved.y, 2);
    EXPECT_FLOAT_EQ(moved.z, 1);
    EXPECT_FALSE(page.machine->recoder->startReplaying);
    EXPECT_EQ(ReplayingPlayer::Instance(), nullptr);
    EXPECT_TRUE(page.FramesUntil([] { return GameObject::Find("VanishEffect") == nullptr; }, 300))
        << "the effect removes itself";

    // Her second passage: no travel, no ghost.
    page.Key(KeyCode::D, true);
    const int passages = static_cast<int>(std::count(log.others.begin(), log.others.end(), "Done with replaying"));
    page.FramesUntil([&] { return page.juno->transform()->position().x > k_WallX + 2; }, 300);
    page.Key(KeyCode::D, false);
    for (int i = 0; i < 60; ++i) page.Frame();
    EXPECT_EQ(page.Clone(), nullptr);
    EXPECT_EQ(GameObject::Find("ReplayJuno"), nullptr);
    EXPECT_FALSE(page.machine->recoder->startReplaying);
    EXPECT_EQ(passages, 0);
}

TEST(TimeTravel, TheGhostVanishesWhereItTouchesHer) {
    TravelPage page;
    page.RecordAndTravel();
    // She lands behind the ghost's start and walks into it while it still waits there.
    ASSERT_TRUE(page.FramesUntil([&] { return page.juno->motor()->IsGrounded(); }, 120));
    page.Key(KeyCode::D, true);
    std::optional<Vector3> lastGhost;
    ASSERT_TRUE(page.FramesUntil(
        [&] {
            if (!page.Clone()) return true;
            lastGhost = page.Clone()->transform()->position();
            return false;
        },
        k_WaitFrames));
    ASSERT_TRUE(lastGhost.has_value());
    EXPECT_NEAR(lastGhost->x, k_Start.x, 0.5f) << "it had not started walking";
    GameObject* puff = GameObject::Find("VanishEffect");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->transform()->position(), *lastGhost + Vector3(0, 2, 1));
}

// The recording runs out before the ghost reaches anything: the recorder's event stops it.
TEST(TimeTravel, TheGhostVanishesAtTheEndOfTheRecording) {
    TravelPage page;
    page.RecordAndTravel();
    page.machine->recoder->eventHistory.resize(2);
    page.machine->recoder->eventHistory[1].timeStamp = 0.5f;
    ASSERT_TRUE(page.FramesUntil([&] { return page.Clone() == nullptr; }, 120));
    EXPECT_NE(GameObject::Find("VanishEffect"), nullptr);
    EXPECT_EQ(page.machine->recoder->actionIndex, 0);
}

TEST(TimeTravel, ATrackedObjectDestroyedBeforeTheTravelIsSkipped) {
    TravelPage page;
    page.Frame();
    page.marker->transform()->SetPosition({3, 3, 0});
    page.crate->transform()->SetPosition({-6, 0.5f, 0});
    Object::Destroy(page.crate);
    page.RecordAndTravel();
    EXPECT_EQ(page.marker->transform()->position(), Vector3::zero());
    EXPECT_NE(page.Clone(), nullptr);
}

// Two stops in one step (the ghost touching her and a portal at once) make one effect; a stop
// with no ghost left does nothing.
TEST(TimeTravel, AStopAfterTheGhostHasGoneDoesNothing) {
    TravelPage page;
    page.RecordAndTravel();
    page.Frame();
    page.machine->Stop();
    page.machine->Stop();
    page.Frame();
    int puffs = 0;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Untagged"))
        if (go->name() == "VanishEffect") ++puffs;
    EXPECT_EQ(puffs, 1);
    page.machine->Stop();
    page.Frame();
    puffs = 0;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Untagged"))
        if (go->name() == "VanishEffect") ++puffs;
    EXPECT_EQ(puffs, 1);
}

}  // namespace
}  // namespace folio
