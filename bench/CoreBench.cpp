// Per-frame cost of the core loop and the cost of loading a scene document.
//
// Targets: at most 100 ns per updated component and per resumed routine, and under 10 ms for a
// 1,000-object scene. The counters report the cost per component / routine.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace folio {
namespace {

// One frame at 60 Hz; the step handed to every RunFrame call below.
constexpr float k_Frame = 1.0f / 60.0f;

class BenchIdle final : public Component {
public:
    // The empty body leaves only the engine's own cost of reaching a component in the measurement.
    void Update() override {}
};

class BenchWaiter final : public Component {
public:
    Routine EveryFrame() {
        // The routine never ends, so the number started during set-up stays the same for the whole
        // run and no iteration pays for starting or finishing one.
        for (;;) co_await NextFrame{};
    }
};

class BenchCrate final : public Component {
    FOLIO_TYPE(BenchCrate)
public:
    float mass = 1;
    int hits = 0;
    std::string label;
    Ref<GameObject> next;
};

// The registered names are the keys that CrateScene writes, so a renamed field has to change in
// both places.
FOLIO_REGISTER(BenchCrate) {
    type.Field("mass", &BenchCrate::mass)
        .Field("hits", &BenchCrate::hits)
        .Field("label", &BenchCrate::label)
        .Field("next", &BenchCrate::next);
}

// Cost per item: the time of one iteration divided by `items`.
benchmark::Counter PerItem(const benchmark::State& state, int items) {
    // kIsRate divides the value by the elapsed time and kInvert takes the reciprocal, which leaves
    // time / (items * iterations). With 10,000 items, 100 iterations and 0.5 s, the rate is
    // 2,000,000 per second and the counter shows 500 ns.
    return benchmark::Counter(static_cast<double>(items) * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameOfIdleComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) GameObject::Create("Idle")->AddComponent<BenchIdle>();
    engine.RunFrame(k_Frame);  // the Start calls
    for (auto _ : state) engine.RunFrame(k_Frame);
    state.counters["per_component"] = PerItem(state, count);
}
BENCHMARK(BM_FrameOfIdleComponents)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfRoutinesWaitingANextFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    auto* owner = GameObject::Create("Waiter")->AddComponent<BenchWaiter>();
    // One component owns all the routines, so a frame resumes `count` routines but updates a
    // single waiter.
    for (int i = 0; i < count; ++i) owner->StartCoroutine(owner->EveryFrame());
    for (auto _ : state) engine.RunFrame(k_Frame);
    state.counters["per_routine"] = PerItem(state, count);
}
BENCHMARK(BM_FrameOfRoutinesWaitingANextFrame)->Arg(1'000)->Unit(benchmark::kMicrosecond);

// 1,000 crates in a row, each pointing at the next one, as a level's objects refer to others.
std::string CrateScene(int count) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::json crate = {{"type", "BenchCrate"}, {"mass", 2.5}, {"hits", i}, {"label", "crate"}};
        // Each link names an object further down the document, so the loader meets the name before
        // the object. For a count of 3, Crate0 names Crate1, Crate1 names Crate2, and Crate2 has
        // no "next".
        if (i + 1 < count) crate["next"] = "Crate" + std::to_string(i + 1);
        objects.push_back({{"name", "Crate" + std::to_string(i)},
                           {"tag", "Crate"},
                           {"layer", "Pushable"},
                           {"position", {i * 1.5, 0}},
                           {"rotation", 0},
                           {"components", {crate}}});
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

// Points the asset root at a fresh temporary directory for as long as it lives, then puts the old
// root back and deletes the directory.
class TempAssets {
public:
    TempAssets() : m_previous(Resources::Root()) {
        // mkdtemp overwrites the X's in place, so it needs a writable string, and `pattern` holds
        // the real directory name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "folio-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
        std::filesystem::create_directories(m_path / "scenes");
        Resources::SetRoot(m_path);
    }
    ~TempAssets() {
        // The old root returns before the directory is deleted, so the root is not left naming a
        // missing path.
        Resources::SetRoot(m_previous);
        std::filesystem::remove_all(m_path);
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(m_path / name) << text; }

private:
    std::filesystem::path m_previous, m_path;
};

void BM_LoadSceneDocument(benchmark::State& state) {
    // Declared before the engine, so it is destroyed after it and the files outlast the engine.
    const TempAssets assets;
    assets.Write("scenes/BenchCrates.json", CrateScene(static_cast<int>(state.range(0))));
    assets.Write("scenes/BenchEmpty.json", R"({"objects": []})");
    Engine engine;
    SceneManager& scenes = engine.scenes();
    for (auto _ : state) {
        if (!scenes.LoadScene("BenchCrates")) state.SkipWithError("the crate scene did not load");
        state.PauseTiming();
        // With the timer paused, the empty scene takes the place of the crates, so the next timed
        // load does not begin with the previous 1,000 objects.
        scenes.LoadScene("BenchEmpty");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneDocument)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folio

BENCHMARK_MAIN();
