#include "engine/core/Preferences.h"

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace folio {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct PrefsState {
    bool open = false;
    // The file exists but could not be read (no permission, a folder): the run plays on with
    // what it has in memory and never writes over the player's file.
    bool unreadable = false;
    fs::path path;
    json store = json::object();
};

PrefsState& State() {
    static PrefsState s_state;
    return s_state;
}

std::string ErrnoText(int err) { return safefile::ErrnoText(err); }

PrefsState& Opened() {
    PrefsState& state = State();
    if (!state.open) PlayerPrefs::Open(PlayerPrefs::DefaultPath());
    return state;
}

// Dumping never throws: a string that is not valid UTF-8 is saved with replacement characters
// rather than losing the whole store.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Floats are kept as the shortest decimal that reads back as the same float, so 0.1f is saved
// (and printed) as 0.1 and not as 0.10000000149011612.
double FloatForJson(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return static_cast<double>(value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const fs::path& file, std::string& text, int& err) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        // ENOTDIR: some parent is not a folder, so there is no store file to set aside either.
        return (err == ENOENT || err == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    text.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Moves an unreadable store out of the way so the next Save cannot overwrite what might still
// be recovered by hand.
void SetAside(const fs::path& file, const std::string& reason) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path target = file;
        target += ".corrupt-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (::rename(file.c_str(), target.c_str()) == 0) {
            Log::Write(LogType::Warning, "PlayerPrefs: '" + file.string() + "' " + reason + "; moved it to '" +
                                             target.string() + "' and started with no values");
        } else {
            const int err = errno;
            Log::Write(LogType::Warning, "PlayerPrefs: '" + file.string() + "' " + reason +
                                             "; could not move it aside (" + ErrnoText(err) +
                                             "); started with no values");
        }
        return;
    }
    Log::Write(LogType::Warning, "PlayerPrefs: '" + file.string() + "' " + reason +
                                     "; no free .corrupt-<n> name to move it to; started with no values");
}

// The store holds flat keys with numbers and strings; anything else is not a file this game wrote.
bool IsFlatStore(const json& store) {
    for (const auto& [key, value] : store.items())
        if (!value.is_number() && !value.is_string()) return false;
    return true;
}

bool SaveFailed(const fs::path& file, const fs::path& temp, const char* step, int err) {
    if (!temp.empty()) ::unlink(temp.c_str());
    Log::Write(LogType::Error, "PlayerPrefs: could not save '" + file.string() + "' (" + step + "): " + ErrnoText(err));
    return false;
}

}  // namespace

void PlayerPrefs::Open(const fs::path& file) {
    PrefsState& state = State();
    state.open = true;
    state.unreadable = false;
    state.path = file;
    state.store = json::object();
    safefile::RemoveStaleTemporaries(file);

    std::string text;
    int err = 0;
    switch (ReadWholeFile(file, text, err)) {
        case ReadResult::Missing: return;
        case ReadResult::Failed:
            // Not corrupt, only out of reach: setting it aside would lose the player's progress.
            state.unreadable = true;
            Log::Write(LogType::Warning, "PlayerPrefs: '" + file.string() + "' could not be read (" + ErrnoText(err) +
                                             "); playing with no values, and this run will not save over it");
            return;
        case ReadResult::Ok: break;
    }

    json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        SetAside(file, "is not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        SetAside(file, "does not hold a JSON object");
        return;
    }
    if (!IsFlatStore(parsed)) {
        SetAside(file, "holds values other than numbers and strings");
        return;
    }
    state.store = std::move(parsed);
}

fs::path PlayerPrefs::DefaultPath() {
    // XDG asks for relative values to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return fs::path(xdg) / "folio" / "prefs.json";
    }
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    fs::path base = (home && home[0]) ? fs::path(home) : fs::path(".");
    return base / ".local" / "share" / "folio" / "prefs.json";
}

const fs::path& PlayerPrefs::Path() { return Opened().path; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const json& store = Opened().store;
    const auto it = store.find(std::string(key));
    if (it == store.end()) return defaultValue;
    if (it->is_number_unsigned()) {
        const auto v = it->get<json::number_unsigned_t>();
        return v <= static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                                          : defaultValue;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<json::number_integer_t>();
        return (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                                              : defaultValue;
    }
    return defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const json& store = Opened().store;
    const auto it = store.find(std::string(key));
    if (it == store.end() || !it->is_number_float()) return defaultValue;
    return static_cast<float>(it->get<double>());
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const json& store = Opened().store;
    const auto it = store.find(std::string(key));
    if (it == store.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Opened().store[std::string(key)] = static_cast<json::number_integer_t>(value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: such a value is held until the next load, which gives the default.
    Opened().store[std::string(key)] = FloatForJson(value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Opened().store[std::string(key)] = std::string(value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Opened().store.contains(std::string(key)); }

void PlayerPrefs::DeleteKey(std::string_view key) { Opened().store.erase(std::string(key)); }

void PlayerPrefs::DeleteAll() { Opened().store = json::object(); }

bool PlayerPrefs::Save() {
    PrefsState& state = Opened();
    const fs::path& file = state.path;
    if (state.unreadable) {
        Log::Write(LogType::Warning,
                   "PlayerPrefs: not saving over '" + file.string() + "', which could not be read at the start");
        return false;
    }
    const std::string text = Dump(state.store);
    if (const auto failure = safefile::Replace(file, text)) return SaveFailed(file, {}, failure->step, failure->err);
    return true;
}

std::string PlayerPrefs::DumpValue(std::string_view key) {
    const json& store = Opened().store;
    const auto it = store.find(std::string(key));
    return it == store.end() ? "null" : Dump(*it);
}

void PlayerPrefs::Close() {
    PrefsState& state = State();
    state.open = false;
    state.unreadable = false;
    state.path.clear();
    state.store = json::object();
}

}  // namespace folio
