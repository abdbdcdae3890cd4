// The stress page: the first page with 200 crates stacked on its floor, Juno running among
// them. The whole headless frame against the bare Box2D step of the same world, and the time to
// build the crates, so the frame's overhead over physics and the load's growth can be read side
// by side. Target: the frame at most 2x the bare step. BM_StressFrameWithLevel adds the shared
// level template, as the game loads a page (see PageBench.cpp).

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

void AddCrates(int count) {
    const TemplateHandle crate = Template::Load("Crate");
    // Columns of five along the floor (top at y = 2), clear of Juno's start.
    for (int i = 0; i < count; ++i) {
        const float x = 6.0f + static_cast<float>(i / 5) * 1.05f;
        const float y = 2.5f + static_cast<float>(i % 5) * 1.02f;
        Instantiate(crate, {x, y, 0});
    }
}

struct StressPage {
    Engine engine;
    explicit StressPage(int crates, bool withLevel = false) {
        PlayerPrefs::Open(std::filesystem::temp_directory_path() / "folio-bench-prefs.json");
        if (withLevel) InstallLevelTemplate(engine);
        engine.scenes().LoadScene("Page1_1");
        AddCrates(crates);
        engine.input().QueueKey(KeyCode::D, true);
        // Let the stacks settle, so both sides measure the same resting world.
        for (int i = 0; i < 100; ++i) engine.RunFrame(k_Step);
    }
    ~StressPage() { PlayerPrefs::Close(); }
};

void BM_StressFrame(benchmark::State& state) {
    StressPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) page.engine.RunFrame(k_Step);
}
BENCHMARK(BM_StressFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_StressFrameWithLevel(benchmark::State& state) {
    StressPage page(static_cast<int>(state.range(0)), true);
    for (auto _ : state) page.engine.RunFrame(k_Step);
}
BENCHMARK(BM_StressFrameWithLevel)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_StressBox2DStepOnly(benchmark::State& state) {
    StressPage page(static_cast<int>(state.range(0)));
    b2World& world = PhysicsWorld::Get().box2d();
    for (auto _ : state) world.Step(k_Step, 8, 3);
}
BENCHMARK(BM_StressBox2DStepOnly)->Arg(200)->Unit(benchmark::kMicrosecond);

// Building n crates into a loaded page: should grow linearly with n.
void BM_StressLoadCrates(benchmark::State& state) {
    Engine engine;
    PlayerPrefs::Open(std::filesystem::temp_directory_path() / "folio-bench-prefs.json");
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().LoadScene("Page1_1");
        engine.RunFrame(k_Step);
        state.ResumeTiming();
        AddCrates(static_cast<int>(state.range(0)));
        engine.RunFrame(k_Step);
    }
    PlayerPrefs::Close();
}
BENCHMARK(BM_StressLoadCrates)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
