// The random player draws from the list of the surface under it, else from its default list;
// Juno's landing plays the clip of the tile she lands on.

#include "foundation/RandomAudioPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tiled/Tilemap.h"
#include "support/RunFolio.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

// Members are initialised in the order they are declared, so the engine exists before the object
// is created. The constructor fills in the lists while the object is off, and the player wakes
// with them set.
struct AudioTestPlayer {
    Engine engine;
    GameObject* go = GameObject::Create("Steps");
    AudioSource* source = nullptr;
    RandomAudioPlayer* player = nullptr;

    explicit AudioTestPlayer(bool randomizePitch = false) {
        go->SetActive(false);
        source = go->AddComponent<AudioSource>();
        player = go->AddComponent<RandomAudioPlayer>();
        player->clips = {AudioClip::Load("footstep_stone")};
        player->overrides = {{"Grass", {AudioClip::Load("footstep_grass")}},
                             {"Wood", {AudioClip::Load("footstep_wood"), AudioClip::Load("land_wood")}}};
        player->randomizePitch = randomizePitch;
        go->SetActive(true);
    }
};

TEST(RandomAudioPlayer, DrawsFromTheSurfaceListElseTheDefault) {
    struct Case {
        const char* surface;
        std::vector<std::string> allowed;
    } const cases[] = {{"Grass", {"footstep_grass"}},
                       {"Wood", {"footstep_wood", "land_wood"}},
                       {"Lava", {"footstep_stone"}},
                       {"", {"footstep_stone"}}};
    AudioTestPlayer steps;
    for (const Case& c : cases) {
        Tile tile;
        tile.surface = c.surface;
        // The choice within a list is random, so eight draws give both Wood clips a chance to come
        // up.
        for (int i = 0; i < 8; ++i) {
            // An empty surface stands for no tile at all, while Lava is a tile whose surface has
            // no list; both fall back to the default clip.
            steps.player->PlayRandomSound(*c.surface ? &tile : nullptr);
            const std::string& drawn = steps.player->lastClip()->name();
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), drawn), c.allowed.end())
                << c.surface << " " << drawn;
        }
    }
    EXPECT_GT(steps.source->oneShotCount(), 1);
}

TEST(RandomAudioPlayer, PitchVariesOnlyWhenAsked) {
    for (const bool randomize : {false, true}) {
        AudioTestPlayer steps(randomize);
        // A fixed seed gives the same pitches on each run, so the spread check below does not
        // depend on luck.
        Random::InitState(5);
        // Both start at 1, so a pitch left at 1 gives a spread of 0. Pitches from 0.8 to 1.2 can
        // spread by up to 0.4, and the 0.05 below tells the two cases apart.
        float lowest = 1, highest = 1;
        for (int i = 0; i < 20; ++i) {
            steps.player->PlayRandomSound(nullptr);
            lowest = std::min(lowest, steps.source->pitch);
            highest = std::max(highest, steps.source->pitch);
        }
        EXPECT_GE(lowest, 0.8f);
        EXPECT_LE(highest, 1.2f);
        EXPECT_EQ(highest - lowest > 0.05f, randomize) << randomize;
    }
}

TEST(RandomAudioPlayer, JunoLandsAndStepsWithTheSoundsOfTheGrass) {
    // Space is held for 5 frames, and 90 more give Juno time to come down before the second dump;
    // walking with D then brings the footsteps. The last argument of Dump below counts the dumps
    // of one object and field from 0, so for the landing 0 is before the jump and 1 after it.
    const auto run = testsupport::RunFolio(R"(scene Page1_1
frames 30
dump Juno/LandingAudio RandomAudioPlayer.lastClip
key down Space
frames 5
key up Space
frames 90
dump Juno/LandingAudio RandomAudioPlayer.lastClip
key down D
frames 40
dump Juno/FootstepAudio RandomAudioPlayer.lastClip
)");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("Juno/LandingAudio", "RandomAudioPlayer.lastClip", 0), "");
    EXPECT_EQ(run.Dump("Juno/LandingAudio", "RandomAudioPlayer.lastClip", 1), "land_grass");
    EXPECT_EQ(run.Dump("Juno/FootstepAudio", "RandomAudioPlayer.lastClip", 0), "footstep_grass");
}

}  // namespace
}  // namespace folio
