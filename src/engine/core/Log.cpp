#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <mutex>
#include <utility>

namespace folio {

namespace {

struct Subscription {
    int id;
    Log::Listener listener;
    bool removed = false;
};

struct LogState {
    // Recursive: a listener may log, subscribe or unsubscribe from inside a dispatch.
    std::recursive_mutex mutex;
    // A list keeps every node where it is while new listeners are appended mid-dispatch, so the
    // listener that is running is never moved or destroyed under its own feet.
    std::list<Subscription> subscriptions;
    int nextId = 1;
    int dispatchDepth = 0;
    bool hasRemoved = false;
    std::atomic<bool> enabled{true};
    std::atomic<bool> consoleEnabled{true};
    std::atomic<LogLevel> consoleLevel{LogLevel::Warning};
};

LogState& State() {
    // Leaked on purpose: static destructors elsewhere may still log on the way out.
    static LogState* state = new LogState();
    return *state;
}

void WriteConsole(LogType type, std::string_view message, std::string_view stackTrace) {
    // Built first and written once so that lines from different threads do not interleave.
    std::string line;
    line.reserve(message.size() + stackTrace.size() + 16);
    line += '[';
    line += LogTypeName(type);
    line += "] ";
    line += message;
    line += '\n';
    if (!stackTrace.empty()) {
        line += stackTrace;
        if (line.back() != '\n') line += '\n';
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void Compact(LogState& state) {
    if (state.dispatchDepth > 0 || !state.hasRemoved) return;
    state.subscriptions.remove_if([](const Subscription& s) { return s.removed; });
    state.hasRemoved = false;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

LogLevel LogLevelOf(LogType type) {
    switch (type) {
        case LogType::Log: return LogLevel::Info;
        case LogType::Warning: return LogLevel::Warning;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: return LogLevel::Error;
    }
    return LogLevel::Info;
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    Write(type, LogLevelOf(type), message, stackTrace);
}

void Log::Write(LogType type, LogLevel level, std::string_view message, std::string_view stackTrace) {
    LogState& state = State();
    if (!state.enabled.load(std::memory_order_relaxed)) return;

    std::lock_guard lock(state.mutex);
    if (state.consoleEnabled.load(std::memory_order_relaxed) &&
        level >= state.consoleLevel.load(std::memory_order_relaxed))
        WriteConsole(type, message, stackTrace);
    if (state.subscriptions.empty()) return;

    const std::string messageText(message);
    const std::string stackText(stackTrace);
    // Listeners that subscribe during this dispatch hear from the next message on.
    const int lastId = state.nextId - 1;
    ++state.dispatchDepth;
    try {
        for (Subscription& s : state.subscriptions) {
            if (s.id > lastId) break;
            if (s.removed || !s.listener) continue;
            s.listener(messageText, stackText, type);
        }
    } catch (...) {
        --state.dispatchDepth;
        Compact(state);
        throw;
    }
    --state.dispatchDepth;
    Compact(state);
}

int Log::Subscribe(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.subscriptions.push_back(Subscription{id, std::move(listener)});
    return id;
}

void Log::Unsubscribe(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (Subscription& s : state.subscriptions) {
        if (s.id == id && !s.removed) {
            // Only marked here: the listener may be the one that is running right now.
            s.removed = true;
            state.hasRemoved = true;
        }
    }
    Compact(state);
}

void Log::SetEnabled(bool enabled) { State().enabled.store(enabled); }

bool Log::IsEnabled() { return State().enabled.load(); }

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled.store(enabled); }

void Log::SetConsoleLevel(LogLevel least) { State().consoleLevel.store(least); }

LogLevel Log::ConsoleLevel() { return State().consoleLevel.load(); }

namespace Debug {

void Log(std::string_view message) { folio::Log::Write(LogType::Log, message); }
void LogDebug(std::string_view message) { folio::Log::Write(LogType::Log, LogLevel::Debug, message); }
void LogWarning(std::string_view message) { folio::Log::Write(LogType::Warning, message); }
void LogError(std::string_view message) { folio::Log::Write(LogType::Error, message); }
void LogAssertion(std::string_view message) { folio::Log::Write(LogType::Assert, message); }
void LogException(std::string_view message, std::string_view stackTrace) {
    folio::Log::Write(LogType::Exception, message, stackTrace);
}

}  // namespace Debug

}  // namespace folio
