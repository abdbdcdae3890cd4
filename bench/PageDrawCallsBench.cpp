// Draw calls and the cost of drawing a frame of every page in the page plan, through a software
// renderer (no display needed). The counters report the figure that the batching keeps small.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer2D.h"
#include "levels/GameConfigs.h"
#include "levels/LevelTemplate.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace folio;

// A page loaded as the game loads it (with the shared level template), drawn into a surface.
struct DrawnPage {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Renderer2D> renderer = std::make_unique<Renderer2D>(sdl);
    Engine engine;
    RenderModule& module = engine.RequireModule<RenderModule>();

    explicit DrawnPage(const std::string& page) {
        Screen::SetSize(1280, 720);
        module.Attach(renderer.get());
        InstallLevelTemplate(engine);
        engine.scenes().LoadScene(page);
        for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);
    }
    ~DrawnPage() {
        module.Attach(nullptr);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

void BM_PageDraw(benchmark::State& state, std::string page) {
    DrawnPage drawn(page);
    for (auto _ : state) drawn.engine.RunFrame(1.0f / 60.0f);
    state.counters["draw_calls"] = drawn.module.lastFrameStats().drawCalls;
    state.counters["triangles"] = drawn.module.lastFrameStats().triangles;
}

// One benchmark per page whose scene exists.
const bool s_registered = [] {
    PlayerPrefs::Open(std::filesystem::temp_directory_path() / "folio-bench-draw-prefs.json");
    Engine engine;
    if (const GameConfigs* configs = GameConfigs::Instance())
        for (const auto& chapter : configs->chapters)
            for (const auto& page : chapter.pages)
                if (Resources::Resolve("scenes/" + page.name, {".tmj", ".json"}))
                    benchmark::RegisterBenchmark(("BM_PageDraw/" + page.name).c_str(), BM_PageDraw, page.name)
                        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
