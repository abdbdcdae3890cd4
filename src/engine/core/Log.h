#pragma once
// The engine log: five types, a console sink on standard error, a stream that components can
// subscribe to (the on-screen log does), and an off switch that silences both.
//
// Each line also has a level, which decides only whether the console prints it: lines of type Log
// are Info, or Debug when written with Debug::LogDebug (the chatter of a working game: counts,
// corrections, calibrations); warnings are Warning; errors, assertions and exceptions are Error.
// The console prints Warning and above unless told otherwise (the game's --log prints all). The
// stream hears every line, whatever its level, with its type as before.

#include <functional>
#include <string>
#include <string_view>

namespace folio {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The level of a line of `type` written without one of its own.
LogLevel LogLevelOf(LogType type);

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

class Log {
public:
    // message text, stack trace text (empty except for exceptions), level
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
    static void Write(LogType type, LogLevel level, std::string_view message, std::string_view stackTrace = {});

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
    // The least level the console prints; Warning by default.
    static void SetConsoleLevel(LogLevel least);
    static LogLevel ConsoleLevel();
};

namespace Debug {
void Log(std::string_view message);
// A line of type Log at the Debug level.
void LogDebug(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAssertion(std::string_view message);
void LogException(std::string_view message, std::string_view stackTrace = {});
}  // namespace Debug

}  // namespace folio
