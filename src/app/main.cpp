// Folio's entry point: the command line, then either a headless scenario run or the game in a
// window.

#include "app/ScenarioRunner.h"
#include "input/ScreenToWorld.h"
#include "levels/GameConfigs.h"
#include "levels/LevelTemplate.h"
#include "levels/StartUI.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/platform/ImGuiPass.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

#include <unistd.h>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr const char* k_Usage =
    "usage: folio [--scenario FILE] [--screenshot FILE [--frames N]] [--assets DIR] [--prefs FILE] [--seed N] "
    "[--touch] [--log]\n"
    "       folio --headless --scenario FILE [--assets DIR] [--prefs FILE] [--seed N] [--log]\n"
    "  --headless         run without a window or audio device, at a fixed frame time\n"
    "  --scenario FILE    play a scenario file (.scn) and print requested state as JSON lines\n"
    "  --screenshot FILE  draw N frames at a fixed frame time, write the last to FILE (PNG) and quit\n"
    "  --frames N         the frame count for --screenshot (default 60)\n"
    "  --assets DIR       the asset root (default: the build's own assets)\n"
    "  --prefs FILE       the preference file (default for scripted runs: a fresh temporary file;\n"
    "                     for play: the player's own)\n"
    "  --seed N           seed of the game's random numbers (default 1)\n"
    "  --touch            the left mouse button acts as a finger, to play in touch mode on a desktop;\n"
    "                     headless, the device reports touch from the start\n"
    "  --log              print every log line on standard error (default: warnings and errors only)\n";

struct Options {
    bool headless = false;
    bool touch = false;
    bool log = false;
    std::optional<std::string> scenario, assets, prefs, screenshot;
    std::optional<long> frames;
    unsigned seed = 1;

    // Runs that a script drives rather than a player.
    bool scripted() const { return headless || scenario || screenshot; }
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--scenario" || a == "--assets" || a == "--prefs" || a == "--seed" || a == "--screenshot" ||
                   a == "--frames") {
            auto v = value();
            if (!v) {
                std::cerr << "folio: " << a << " needs a value\n";
                return std::nullopt;
            }
            if (a == "--scenario") o.scenario = v;
            else if (a == "--assets") o.assets = v;
            else if (a == "--prefs") o.prefs = v;
            else if (a == "--screenshot") o.screenshot = v;
            else if (a == "--frames" || a == "--seed") {
                // A whole number that fits: anything else is a mistake on the command line.
                unsigned long n = 0;
                const auto r = std::from_chars(v->data(), v->data() + v->size(), n);
                const unsigned long most = a == "--seed" ? std::numeric_limits<unsigned>::max() : 1'000'000'000ul;
                if (v->empty() || r.ec != std::errc() || r.ptr != v->data() + v->size() || n > most) {
                    std::cerr << "folio: " << a << " takes a whole number from 0 to " << most << ", not '" << *v
                              << "'\n";
                    return std::nullopt;
                }
                if (a == "--frames") o.frames = static_cast<long>(n);
                else o.seed = static_cast<unsigned>(n);
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << k_Usage;
            std::exit(0);
        } else {
            std::cerr << "folio: unknown option '" << a << "'\n";
            return std::nullopt;
        }
    }
    if (o.headless && (o.screenshot || o.frames)) {
        std::cerr << "folio: --screenshot and --frames need a window; leave out --headless\n";
        return std::nullopt;
    }
    if (o.frames && (!o.screenshot || *o.frames < 1)) {
        std::cerr << "folio: --frames takes a count of 1 or more, with --screenshot\n";
        return std::nullopt;
    }
    return o;
}

// A preference file of the run's own, so that scripted runs never touch a player's saves: in a
// folder only this user can enter, made fresh (another user of the shared temporary folder could
// otherwise plant a link under a predictable name), and removed with its contents at the end.
class PrivatePrefs {
public:
    PrivatePrefs() {
        std::string pattern = (std::filesystem::temp_directory_path() / "folio-run-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_folder = pattern;
    }
    ~PrivatePrefs() {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }
    PrivatePrefs(const PrivatePrefs&) = delete;
    PrivatePrefs& operator=(const PrivatePrefs&) = delete;
    bool ok() const { return !m_folder.empty(); }
    std::filesystem::path file() const { return m_folder / "prefs.json"; }

private:
    std::filesystem::path m_folder;
};

constexpr float k_ScreenshotFrameTime = 1.0f / 60.0f;
constexpr float k_LongestFrame = 0.25f;  // seconds; a stall (a dragged window) counts as no longer

// The start screen; without one, the first page of the page plan, or the sandbox scene when that
// cannot be loaded (yet).
void OpenStartScreen() {
    using namespace folio;
    if (Resources::Resolve("scenes/MainMenu", {".json"}) && Engine::Instance().scenes().LoadScene("MainMenu")) return;
    const GameConfigs* plan = GameConfigs::Instance();
    std::string first;
    if (plan && !plan->chapters.empty() && !plan->chapters.front().pages.empty())
        first = plan->chapters.front().pages.front().name;
    SceneManager& scenes = Engine::Instance().scenes();
    if (first.empty() || !Resources::Resolve("scenes/" + first, {".json", ".tmj"})) {
        Debug::LogWarning("The first page '" + first + "' does not exist yet; showing the scene 'Sandbox' instead");
        scenes.LoadScene("Sandbox");
    } else if (!scenes.LoadScene(first)) {
        Debug::LogWarning("The first page '" + first + "' could not be loaded; showing the scene 'Sandbox' instead");
        scenes.LoadScene("Sandbox");
    }
}

// Frames until the game quits: real frame times while playing, paced to the display's refresh, and
// a fixed one, as fast as it goes, while taking a screenshot.
void RunWindowLoop(folio::Engine& engine, const folio::SdlPlatform& platform, bool fixedFrames) {
    using Clock = std::chrono::steady_clock;
    const auto budget =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(platform.refreshInterval()));
    Clock::time_point last = Clock::now();
    while (!folio::Application::IsQuitRequested()) {
        const Clock::time_point start = Clock::now();
        const float dt = fixedFrames ? k_ScreenshotFrameTime
                                     : std::min(std::chrono::duration<float>(start - last).count(), k_LongestFrame);
        last = start;
        engine.RunFrame(dt);
        if (!fixedFrames) std::this_thread::sleep_until(start + budget);
    }
}

int RunWindowed(const Options& options) {
    using namespace folio;
    std::string error;
    PlatformSettings settings = PlatformSettings::Load();
    settings.mouseAsFinger = options.touch;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create(settings, error);
    if (!platform) {
        std::cerr << "folio: " << error << "; to play without a window: folio --headless --scenario FILE\n";
        return 1;
    }
    std::optional<PrivatePrefs> privatePrefs;
    if (options.scripted() && !options.prefs) {
        privatePrefs.emplace();
        if (!privatePrefs->ok()) {
            std::cerr << "folio: could not make a private temporary folder for the run's preferences\n";
            return 2;
        }
    }
    const std::filesystem::path prefs = options.prefs  ? std::filesystem::path(*options.prefs)
                                        : privatePrefs ? privatePrefs->file()
                                                       : PlayerPrefs::DefaultPath();
    PlayerPrefs::Open(prefs);
    Random::InitState(options.seed);
    // Scripted runs read the log, and --log keeps it for designers; a player's run has it
    // switched off by the start screen.
    StartUI::KeepLogOn(options.scripted() || options.log);

    int status = 0;
    {
        Engine engine;
        engine.AddModule<PlatformModule>(*platform);
        engine.RequireModule<RenderModule>().Attach(&platform->renderer());
        engine.AddModule<ImGuiPass>(&platform->renderer());
        InstallLevelTemplate(engine);
        // Between a scene's loss of its camera and the next one's arrival, the mouse points at the origin.
        ScreenToWorld::Install([](Vector2 screen) {
            const Camera* camera = Camera::main();
            return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3::zero();
        });
        if (options.screenshot) platform->CaptureAndQuit(options.frames.value_or(60), *options.screenshot);
        GameConfigs::Instance();
        if (!Application::IsQuitRequested()) {
            if (options.scenario) {
                ScenarioRunner runner(std::cout, std::cerr);
                status = runner.RunFile(*options.scenario);
            } else {
                OpenStartScreen();
            }
        }
        if (status == 0) RunWindowLoop(engine, *platform, options.screenshot.has_value());
        if (Application::IsQuitRequested()) status = Application::ExitCode() & 0xFF;
        if (options.screenshot && status == 0) {
            const auto& stats = engine.RequireModule<RenderModule>().lastFrameStats();
            std::cerr << "folio: wrote " << *options.screenshot << " (" << stats.drawCalls << " draw calls, "
                      << stats.triangles << " triangles in its frame)\n";
        }
        ScreenToWorld::Install(nullptr);
    }
    // Whatever the game changed in the store and did not flush yet is kept for the next run.
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace folio;
    auto options = Parse(argc, argv);
    if (!options) {
        std::cerr << k_Usage;
        return 2;
    }
    if (options->log) Log::SetConsoleLevel(LogLevel::Debug);
    if (options->headless && !options->scenario) {
        std::cerr << "folio: a headless run plays a scenario: folio --headless --scenario FILE\n";
        return 2;
    }
    if (options->assets) {
        if (!std::filesystem::is_directory(*options->assets)) {
            std::cerr << "folio: the asset root '" << *options->assets << "' is not a folder\n";
            return 2;
        }
        Resources::SetRoot(*options->assets);
    }
    if (!options->headless) return RunWindowed(*options);

    std::optional<PrivatePrefs> privatePrefs;
    if (!options->prefs) {
        privatePrefs.emplace();
        if (!privatePrefs->ok()) {
            std::cerr << "folio: could not make a private temporary folder for the run's preferences\n";
            return 2;
        }
    }
    const std::filesystem::path prefs = options->prefs ? std::filesystem::path(*options->prefs) : privatePrefs->file();
    PlayerPrefs::Open(prefs);
    Application::SetHeadless(true);
    Random::InitState(options->seed);
    StartUI::KeepLogOn(true);

    int status;
    {
        Engine engine;
        InstallLevelTemplate(engine);
        // A scripted touch run: the device reports touch from the first frame, as a phone does.
        if (options->touch) engine.input().SetTouchSupported(true);
        // Scripted pads read through the same dead zone as the window's controller.
        engine.input().SetPadDeadZone(PlatformSettings::Load().padDeadZone);
        // The page plan is read once, up front: without it no page can be played, and a broken
        // one quits the game before anything starts.
        GameConfigs::Instance();
        if (Application::IsQuitRequested()) {
            status = Application::ExitCode() & 0xFF;
        } else {
            ScenarioRunner runner(std::cout, std::cerr);
            status = runner.RunFile(*options->scenario);
        }
    }
    PlayerPrefs::Close();
    return status;
}
