#pragma once
// The engine log: five levels, a console sink on standard error, a stream that components can
// subscribe to (the on-screen log does), and an off switch that silences both.

#include <functional>
#include <string>
#include <string_view>

namespace folio {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

class Log {
public:
    // message text, stack trace text (empty except for exceptions), level
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Listeners are called in subscription order on the thread that logs (the main thread).
    // A listener may unsubscribe itself or others while being called.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);

    // Off: nothing reaches the console or the listeners until switched on again.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // The console sink (standard error). The headless runner and tests may mute it; the stream
    // still runs.
    static void SetConsoleEnabled(bool enabled);
};

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAssertion(std::string_view message);
void LogException(std::string_view message, std::string_view stackTrace = {});
}  // namespace Debug

}  // namespace folio
