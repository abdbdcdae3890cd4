// The enemy stress page: a floor 240 units long with Juno running on it, 200 crates stacked in
// columns and 50 enemies (40 biters patrolling, 10 spitters), all from the game's templates. The
// whole headless frame against the bare Box2D step of the same world, measured in one run, and
// the spitters' behaviour tree per enemy per tick. Targets: the frame at most 2x the bare step,
// the tree at most 200 ns per enemy per tick.

#include "enemies/SpitterBT.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Preferences.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <vector>

namespace {

using namespace folio;

constexpr float k_Step = 0.02f;
constexpr int k_Crates = 200;
constexpr int k_Biters = 40;
constexpr int k_Spitters = 10;

struct EnemyStressPage {
    Engine engine;
    std::vector<SpitterBT*> trees;

    EnemyStressPage() {
        PlayerPrefs::Open(std::filesystem::temp_directory_path() / "folio-bench-enemies-prefs.json");
        GameObject* floor = GameObject::Create("Ground");
        floor->SetLayer(Layers::NameToLayer("Platform"));
        floor->transform()->SetPosition({120, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({240, 1});
        Instantiate(Template::Load("PlayerInput"));
        Instantiate(Template::Load("Juno"), Vector3{2, 0, 0});
        const TemplateHandle crate = Template::Load("Crate");
        for (int i = 0; i < k_Crates; ++i)
            Instantiate(crate, {10.0f + static_cast<float>(i / 5) * 4.0f, 0.5f + static_cast<float>(i % 5) * 1.02f, 0});
        const TemplateHandle biter = Template::Load("Chomper");
        for (int i = 0; i < k_Biters; ++i) Instantiate(biter, {12.0f + static_cast<float>(i) * 4.0f, 0, 0});
        const TemplateHandle spitter = Template::Load("Spitter");
        for (int i = 0; i < k_Spitters; ++i) {
            GameObject* go = Instantiate(spitter, {14.0f + static_cast<float>(i) * 16.0f, 0, 0});
            trees.push_back(go->GetComponent<SpitterBT>());
        }
        engine.input().QueueKey(KeyCode::D, true);
        // Let the stacks settle and the enemies start their rounds.
        for (int i = 0; i < 100; ++i) engine.RunFrame(k_Step);
    }
    ~EnemyStressPage() { PlayerPrefs::Close(); }
};

// "box2d_step" is the time of Box2D's own step inside each of these frames (its profile), so
// the frame and the bare step of the very same world, moving bodies and all, come from one run.
void BM_EnemyStressFrame(benchmark::State& state) {
    EnemyStressPage page;
    const b2World& world = PhysicsWorld::Get().box2d();
    double stepMs = 0;
    for (auto _ : state) {
        page.engine.RunFrame(k_Step);
        stepMs += world.GetProfile().step;
    }
    state.counters["box2d_step_us"] = benchmark::Counter(stepMs * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EnemyStressFrame)->Unit(benchmark::kMicrosecond);

// The world stepped alone after settling: with nothing moving the enemies' kinematic bodies it
// falls asleep, so this is the floor under the frame, not its like-for-like step.
void BM_EnemyStressBox2DStepOnly(benchmark::State& state) {
    EnemyStressPage page;
    b2World& world = PhysicsWorld::Get().box2d();
    for (auto _ : state) world.Step(k_Step, 8, 3);
}
BENCHMARK(BM_EnemyStressBox2DStepOnly)->Unit(benchmark::kMicrosecond);

// One tick of every spitter's tree, as each frame makes it; "per_enemy" is the time of one.
void BM_SpitterTreeTick(benchmark::State& state) {
    EnemyStressPage page;
    for (auto _ : state)
        for (SpitterBT* tree : page.trees) tree->Update();
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(page.trees.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpitterTreeTick)->Unit(benchmark::kNanosecond);

}  // namespace
