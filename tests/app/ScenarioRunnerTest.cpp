// Runs the real game binary headlessly, as designers and the recorded page solutions do.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using folio::testsupport::RunFolio;
using RunResult = folio::testsupport::FolioRun;

TEST(ScenarioRunner, ExampleScenarioDumpsFieldsAndPreferences) {
    const RunResult example = folio::testsupport::RunFolioFile("assets/scenarios/example.scn");
    ASSERT_EQ(example.status, 0) << example.err;
    ASSERT_EQ(example.lines.size(), 5u);
    EXPECT_EQ(example.lines[0]["value"], false);
    EXPECT_EQ(example.lines[1]["value"], true);  // F1 released once
    EXPECT_EQ(example.lines[2]["value"], nlohmann::json::array({2.0, 4.0, 0.0}));
    EXPECT_EQ(example.lines[3]["prefs"], "CurrentLevel");
    // A preference without a stored value is still dumped, with null as its value.
    EXPECT_TRUE(example.lines[3]["value"].is_null());
    EXPECT_EQ(example.lines[4]["value"], false);  // toggled back by the bound operation
    EXPECT_EQ(example.lines[3]["frame"], 33);     // 0.5 s at 1/60 after frame 3
}

TEST(ScenarioRunner, SameInputsGiveTheSameOutput) {
    const std::string text = "scene Sandbox\nframetime 0.0137\nseconds 1.3\ndump Marker transform.position\n";
    const RunResult a = RunFolio(text), b = RunFolio(text);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.lines, b.lines);
}

TEST(ScenarioRunner, BadLinesEndTheRunNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"scene Sandbox\nfly away\n", "test.scn:2: unknown command 'fly'"},
        {"# comment\n\nkey down Hyper\n", "test.scn:3: unknown key code 'Hyper'"},
        {"scene NoSuchScene\n", "test.scn:1: scene 'NoSuchScene' could not be loaded"},
        {"scene Sandbox\ndump Nobody transform.position\n", "test.scn:2: no object 'Nobody'"},
        {"scene Sandbox\ndump ScreenLog ScreenLog.nothing\n", "test.scn:2: ScreenLog has no field 'nothing'"},
        {"frames many\n", "test.scn:1: expected a whole number for the frame count, got 'many'"},
        {"pad axis Wobble 1\n", "test.scn:1: unknown controller axis 'Wobble'"},
        {"touch press 0 10 10\n", "test.scn:1: usage: touch down|move|up ID X Y"},
        {"scene Sandbox\ncall ScreenLog ScreenLog.Explode\n", "test.scn:2: call of ScreenLog.Explode failed"},
        {"scene Sandbox\nspawn NoSuchThing\n", "test.scn:2: template 'NoSuchThing' could not be built"},
        {"scene Sandbox\nspawn ../scenes/Sandbox\n", "test.scn:2: template '../scenes/Sandbox' could not be built"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunFolio(c.text);
        EXPECT_EQ(run.status, 2) << c.text;
        // Only a part of the error output has to match, so other text around the message does not
        // fail the case.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.text << " gave: " << run.err;
    }
}

// Values that break the conversion itself: 99999999999 does not fit in 32 bits, and 1e400 lies
// above the largest double, about 1.8e308. They must end in status 2 with a message, as an unknown
// command does.
TEST(ScenarioRunner, BadCommandLinesAndBytesAreBadInputNotACrash) {
    struct Case {
        const char* text;
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\n", "--seed abc", "--seed takes a whole number"},
        {"frames 1\n", "--seed 99999999999", "--seed takes a whole number"},
        {"frames 1\n", "--seed -3", "--seed takes a whole number"},
        {"frames 1e400\n", "", "test.scn:1: expected a whole number for the frame count"},
        {"seconds 1e400\n", "", "test.scn:1: expected a number"},
        // A log line that is not UTF-8 is printed, not fatal; the bad template name ends the run.
        {"scene Sandbox\nlog on\nspawn \xff\xfe\n", "", "test.scn:3: template"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunFolio(c.text, c.args);
        EXPECT_EQ(run.status, 2) << c.text << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.text << c.args << " gave: " << run.err;
    }
}

TEST(ScenarioRunner, ARunKeepsItsPreferencesInAPrivateFolderAndRemovesIt) {
    const RunResult run = RunFolio("scene Sandbox\nframes 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind from position 0 can match only at the start of the name, so a result of 0 means the
    // name has this prefix.
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(entry.path().filename().string().rfind("folio-prefs-", 0), 0u) << "a store in the shared folder";
}

// A configuration the game cannot use ends the process with 255, which keeps it apart from the 2
// given for bad scenario input.
TEST(ScenarioRunner, BrokenConfigurationQuitsWith255) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path assets = fs::temp_directory_path() / ("folio-runner-assets-" + std::to_string(::getpid()));
    fs::create_directories(assets);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game starts.
    std::ofstream(assets / "game_configs.json") << R"({"chapters": [ {"name": "One", "pages": 7} ]})";
    const RunResult run = RunFolio("frames 1\n", "--assets " + assets.string());
    // Removed ahead of the checks, so the folder goes whichever way they turn out.
    fs::remove_all(assets);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.err.find("Game configuration issue. Exiting."), std::string::npos) << run.err;
}

// With --prefs the run reads the given file, so values written beforehand show up in its dumps,
// text as text and numbers as numbers.
TEST(ScenarioRunner, PrefsFileIsTheCallersChoice) {
    const fs::path prefs = fs::temp_directory_path() / ("folio-runner-prefs-" + std::to_string(::getpid()) + ".json");
    std::ofstream(prefs) << R"({"CurrentLevel": "Page1_2", "PlayerHealth": 3})";
    // No scene is loaded first: preferences can be dumped without one.
    const RunResult run = RunFolio("dump prefs CurrentLevel\ndump prefs PlayerHealth\n", "--prefs " + prefs.string());
    fs::remove(prefs);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines[0]["value"], "Page1_2");
    EXPECT_EQ(run.lines[1]["value"], 3);
}

}  // namespace
