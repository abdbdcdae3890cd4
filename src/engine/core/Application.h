#pragma once
// Process-level state: the quit request with its exit code, and where the game runs.

#include <string>

namespace folio {

class Application {
public:
    // Asks the main loop to stop after the current frame; the process exits with `exitCode`
    // (-1 leaves as 255).
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();
    // Clears a quit request (tests and the scenario runner between runs).
    static void ResetQuit();

    static bool isMobilePlatform();
    static void SetMobilePlatform(bool mobile);
    // True under the headless platform: no window, no audio device.
    static bool isHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace folio
