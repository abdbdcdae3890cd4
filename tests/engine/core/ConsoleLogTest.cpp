// What the game binary prints on its terminal: warnings and errors in normal play, every line
// with --log; the scenario runner's log lines are the same either way. And a machine without a
// sound card gets one line about it, not the sound driver's own.

#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using folio::testsupport::FolioRun;
using folio::testsupport::RunFolio;

// Lines the game writes while a page starts in touch mode, for those who look into it.
constexpr const char* k_DebugLines[] = {"No of sketch paths - 3", "timeBetweenTaps: 0.2"};

TEST(ConsoleLog, DebugLinesReachTheTerminalOnlyWithTheLogOption) {
    struct Case {
        const char* name;
        const char* args;
        bool printed;
    };
    for (const Case c : {Case{"Play", "--touch", false}, Case{"WithLog", "--touch --log", true}}) {
        SCOPED_TRACE(c.name);
        const FolioRun run = RunFolio("log on\nscene Page1_1\nframes 10\n", c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* line : k_DebugLines) {
            EXPECT_EQ(run.err.find(std::string("[Log] ") + line) != std::string::npos, c.printed)
                << line << " on standard error:\n"
                << run.err;
            bool dumped = false;
            for (const auto& l : run.lines) dumped |= l.value("log", "") == "Log" && l.value("text", "") == line;
            EXPECT_TRUE(dumped) << line << " is printed by 'log on' as before";
        }
    }
}

// The windowed game on SDL's offscreen video, so that it needs no display, walking on the first
// page (her footsteps play). Where the sound device does not open, that is said once.
TEST(ConsoleLog, NoSoundDeviceIsOneLine) {
    folio::testsupport::TempDir dir;
    const std::string scenario = (dir.path() / "walk.scn").string(), shot = (dir.path() / "shot.png").string();
    std::ofstream(scenario) << "scene Page1_1\nkey down D\nseconds 1\n";
    // Under the sanitizers, the leak check stays off for this one run: the video and GL drivers
    // that SDL loads and unloads leave allocations behind at exit, with or without sound.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                            folio::testsupport::FolioBinary() + " --scenario " + scenario + " --screenshot " + shot +
                            " --frames 90 2>&1 >/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) err.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << "the driver's own lines:\n" << err;
    int audioLines = 0;
    for (size_t at = 0; (at = err.find("audio:", at)) != std::string::npos; ++at) ++audioLines;
    EXPECT_LE(audioLines, 1) << err;
}

}  // namespace
