// The headless frame cost of the first page with Juno running right, next to the Box2D step
// alone for the same world. Both run on a freshly loaded page, at one physics step per frame
// (frames of 0.02 s), so their ratio is the overhead of everything but physics. The page alone
// has no camera; BM_PageFrameWithLevel adds the shared level template as the game does (camera
// and its rig and page bounds, the sketch of the tiles, the fall guard, the HUD, the event
// system), so it is the frame a headless run of the game pays.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "levels/LevelTemplate.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>

namespace {

using namespace folio;

constexpr float k_Step = 0.02f;

// A page with Juno holding right, run long enough that she is in full stride; with the level
// template, as the game loads a page, or without it.
struct RunningPage {
    Engine engine;
    explicit RunningPage(bool withLevel = false) {
        PlayerPrefs::Open(std::filesystem::temp_directory_path() / "folio-bench-prefs.json");
        if (withLevel) InstallLevelTemplate(engine);
        engine.scenes().LoadScene("Page1_1");
        engine.input().QueueKey(KeyCode::D, true);
        for (int i = 0; i < 50; ++i) engine.RunFrame(k_Step);
    }
    ~RunningPage() { PlayerPrefs::Close(); }
};

void RunFrames(benchmark::State& state, RunningPage& page) {
    GameObject* juno = GameObject::Find("Juno");
    int frame = 0;
    for (auto _ : state) {
        page.engine.RunFrame(k_Step);
        // Back to the start before she reaches the far wall, so she keeps running.
        if (++frame % 150 == 0) juno->transform()->SetPosition({3, 2, 0});
    }
}

void BM_PageFrame(benchmark::State& state) {
    RunningPage page;
    RunFrames(state, page);
}
BENCHMARK(BM_PageFrame)->Unit(benchmark::kMicrosecond);

void BM_PageFrameWithLevel(benchmark::State& state) {
    RunningPage page(true);
    RunFrames(state, page);
}
BENCHMARK(BM_PageFrameWithLevel)->Unit(benchmark::kMicrosecond);

void BM_PageBox2DStepOnly(benchmark::State& state) {
    RunningPage page;
    b2World& world = PhysicsWorld::Get().box2d();
    for (auto _ : state) world.Step(k_Step, 8, 3);
}
BENCHMARK(BM_PageBox2DStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
