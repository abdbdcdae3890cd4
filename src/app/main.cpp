// Folio's entry point: the command line, then a headless scenario run (the windowed platform
// plugs in here once it exists).

#include "app/ScenarioRunner.h"
#include "levels/GameConfigs.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* k_Usage =
    "usage: folio --headless --scenario FILE [--assets DIR] [--prefs FILE] [--seed N]\n"
    "  --headless       run without a window or audio device, at a fixed frame time\n"
    "  --scenario FILE  play a scenario file (.scn) and print requested state as JSON lines\n"
    "  --assets DIR     the asset root (default: the build's own assets)\n"
    "  --prefs FILE     the preference file (default for headless runs: a fresh temporary file)\n"
    "  --seed N         seed of the game's random numbers (default 1)\n";

struct Options {
    bool headless = false;
    std::optional<std::string> scenario, assets, prefs;
    unsigned seed = 1;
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
        } else if (a == "--scenario" || a == "--assets" || a == "--prefs" || a == "--seed") {
            auto v = value();
            if (!v) {
                std::cerr << "folio: " << a << " needs a value\n";
                return std::nullopt;
            }
            if (a == "--scenario") o.scenario = v;
            else if (a == "--assets") o.assets = v;
            else if (a == "--prefs") o.prefs = v;
            else o.seed = static_cast<unsigned>(std::stoul(*v));
        } else if (a == "--help" || a == "-h") {
            std::cout << k_Usage;
            std::exit(0);
        } else {
            std::cerr << "folio: unknown option '" << a << "'\n";
            return std::nullopt;
        }
    }
    return o;
}

// A preference file of the run's own, so that scripted runs never touch a player's saves.
std::filesystem::path TemporaryPrefs() {
    return std::filesystem::temp_directory_path() / ("folio-prefs-" + std::to_string(::getpid()) + ".json");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace folio;
    auto options = Parse(argc, argv);
    if (!options) {
        std::cerr << k_Usage;
        return 2;
    }
    if (!options->headless || !options->scenario) {
        std::cerr << "folio: the windowed game is not available in this build; run a scenario with\n"
                     "  folio --headless --scenario FILE\n";
        return 2;
    }
    if (options->assets) {
        if (!std::filesystem::is_directory(*options->assets)) {
            std::cerr << "folio: the asset root '" << *options->assets << "' is not a folder\n";
            return 2;
        }
        Resources::SetRoot(*options->assets);
    }
    const std::filesystem::path prefs = options->prefs ? std::filesystem::path(*options->prefs) : TemporaryPrefs();
    PlayerPrefs::Open(prefs);
    Application::SetHeadless(true);
    Random::InitState(options->seed);

    int status;
    {
        Engine engine;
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
    if (!options->prefs) std::filesystem::remove(prefs);
    return status;
}
