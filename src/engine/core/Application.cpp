#include "engine/core/Application.h"

#include <atomic>

namespace folio {

namespace {
// Atomics so that a signal handler or a loader thread may ask to quit.
std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};
std::atomic<bool> g_mobile{false};
std::atomic<bool> g_headless{false};
}  // namespace

void Application::Quit(int exitCode) {
    // The code first, so whoever sees the flag also sees the code that came with it.
    g_exitCode.store(exitCode);
    g_quitRequested.store(true);
}

bool Application::IsQuitRequested() { return g_quitRequested.load(); }

// Kept as given; the platform turns -1 into 255 when the process exits.
int Application::ExitCode() { return g_exitCode.load(); }

void Application::ResetQuit() {
    g_quitRequested.store(false);
    g_exitCode.store(0);
}

bool Application::isMobilePlatform() { return g_mobile.load(); }
void Application::SetMobilePlatform(bool mobile) { g_mobile.store(mobile); }

bool Application::isHeadless() { return g_headless.load(); }
void Application::SetHeadless(bool headless) { g_headless.store(headless); }

}  // namespace folio
