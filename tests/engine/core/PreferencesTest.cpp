/*
 * Exercises the PlayerPrefs store against real files in a temporary folder: typed values, the
 * default location, damaged or unreadable files, failed saves and processes killed while saving.
 * The store is one static object for the whole process, so tests move it between files with Close
 * and Open, and reopen a file to see what really reached the disk. Warnings and errors are
 * observed through a log listener that lives as long as its capture object. The crash test at the
 * end forks children that save in a loop, and has the parent check the file after each kill.
 */
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace folio {
namespace {

namespace fs = std::filesystem;

using testsupport::TempDir;

// Records log messages for as long as it lives. The listener holds this object's address, so a
// capture must stay where it was built and not be copied or moved.
struct LogCapture {
    struct Entry {
        LogType type;
        std::string message;
    };
    LogCapture() {
        // Runs in the constructor body, when entries already exists, so a message may arrive at
        // once.
        id = Log::Subscribe([this](const std::string& m, const std::string&, LogType t) { entries.push_back({t, m}); });
    }
    ~LogCapture() { Log::Unsubscribe(id); }
    // Returns copies in the order logged, so a result stays valid when further messages arrive.
    std::vector<std::string> Of(LogType type) const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            if (e.type == type) out.push_back(e.message);
        return out;
    }
    int id;
    std::vector<Entry> entries;
};

// A file that cannot be opened gives an empty string, the same as an empty file. Where that
// difference matters, check that the file exists first.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the bytes are flushed and the file closed when the statement ends.
// The parent folder must already exist, and a failure to write is not reported.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Restores an environment variable when the test ends.
class EnvVar {
public:
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive this object; the tests pass literals.
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may become invalid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was not set before is unset again, not left as an empty string.
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Closing first means a test starts without a store left open by earlier code, which the test
    // of the default file depends on.
    void SetUp() override {
        PlayerPrefs::Close();
        Log::SetConsoleEnabled(false);
    }
    // The fixture's members are destroyed after TearDown, so the store is closed before its
    // temporary folder goes away.
    void TearDown() override {
        PlayerPrefs::Close();
        Log::SetConsoleEnabled(true);
    }
    TempDir dir_;
};

TEST_F(PlayerPrefsTest, TypedValuesSurviveSaveAndReopen) {
    const fs::path file = dir_.path() / "prefs.json";
    PlayerPrefs::Open(file);
    // None of the stored values equals the fallback passed to its reader below (-5 for numbers,
    // "d" for strings), so a lost key cannot pass for a stored one.
    const std::pair<const char*, int> ints[] = {{"level", 12}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}};
    // These are compared exactly after the round trip, so the file must hold enough digits to give
    // back the same float. The whole number 2.0 must also come back as a float and not as an int.
    const std::pair<const char*, float> floats[] = {
        {"volume", 1.5f}, {"tenth", 0.1f}, {"tiny", -3.25e-7f}, {"whole", 2.0f}};
    // The quotes, newline and tab need escaping in JSON, and the name holds a character outside
    // ASCII. An empty string must stay a present key.
    const std::pair<const char*, const char*> strings[] = {
        {"scene", "Page1"}, {"empty", ""}, {"quoted", "\"Jüno\"\n\ttab"}};
    for (auto [k, v] : ints) PlayerPrefs::SetInt(k, v);
    for (auto [k, v] : floats) PlayerPrefs::SetFloat(k, v);
    for (auto [k, v] : strings) PlayerPrefs::SetString(k, v);
    PlayerPrefs::SetInt("gone", 7);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    ASSERT_TRUE(PlayerPrefs::Save());

    // Reopening makes the reads below depend on the file instead of on the values just set.
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::Path(), file);
    for (auto [k, v] : ints) {
        EXPECT_TRUE(PlayerPrefs::HasKey(k)) << k;
        EXPECT_EQ(PlayerPrefs::GetInt(k, -5), v) << k;
        // A key holds one type: other readers see their default.
        EXPECT_EQ(PlayerPrefs::GetFloat(k, -5.0f), -5.0f) << k;
        EXPECT_EQ(PlayerPrefs::GetString(k, "d"), "d") << k;
    }
    for (auto [k, v] : floats) {
        EXPECT_EQ(PlayerPrefs::GetFloat(k, -5.0f), v) << k;
        EXPECT_EQ(PlayerPrefs::GetInt(k, -5), -5) << k;
        EXPECT_EQ(PlayerPrefs::GetString(k, "d"), "d") << k;
    }
    for (auto [k, v] : strings) {
        EXPECT_EQ(PlayerPrefs::GetString(k, "d"), v) << k;
        EXPECT_EQ(PlayerPrefs::GetInt(k, -5), -5) << k;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("gone", 3), 3);

    // What the scenario runner prints.
    EXPECT_EQ(PlayerPrefs::DumpValue("level"), "12");
    EXPECT_EQ(PlayerPrefs::DumpValue("volume"), "1.5");
    // The shortest text that stands for the float, without the digits that 0.1f gains when widened
    // to a double.
    EXPECT_EQ(PlayerPrefs::DumpValue("tenth"), "0.1");
    // The decimal point is what tells a whole float from an int in the dump.
    EXPECT_EQ(PlayerPrefs::DumpValue("whole"), "2.0");
    EXPECT_EQ(PlayerPrefs::DumpValue("scene"), "\"Page1\"");
    EXPECT_EQ(PlayerPrefs::DumpValue("gone"), "null");

    // Overwriting with another type replaces the value.
    PlayerPrefs::SetString("level", "twelve");
    EXPECT_EQ(PlayerPrefs::GetInt("level", -5), -5);
    // The checks show both halves: the key is gone from memory at once, and the file becomes a
    // bare {} only after Save.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("scene"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadFile(file), "{}");
}

TEST_F(PlayerPrefsTest, FirstUseOpensTheDefaultFileAndSaveCreatesItsFolder) {
    const std::string data = (dir_.path() / "data").string();
    // Set before the store is first touched and kept to the end, because the last read opens the
    // default path a second time. The folder named here does not exist yet, so Save has to create
    // two levels, data and folio.
    EnvVar xdg("XDG_DATA_HOME", data.c_str());
    const fs::path expected = dir_.path() / "data" / "folio" / "prefs.json";

    PlayerPrefs::SetInt("opened", 1);
    EXPECT_EQ(PlayerPrefs::Path(), expected);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // No Open call here either: the read alone reopens the default file, and the 1 can only come
    // from disk.
    EXPECT_EQ(PlayerPrefs::GetInt("opened"), 1);
}

TEST_F(PlayerPrefsTest, DefaultPathFollowsXdgDataHomeThenHome) {
    // A null xdg means the variable is unset. Unset, empty and relative values all fall back to
    // .local/share under HOME; only an absolute path is taken.
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/juno", "/xdg/data/folio/prefs.json"},
        {nullptr, "/home/juno", "/home/juno/.local/share/folio/prefs.json"},
        {"", "/home/juno", "/home/juno/.local/share/folio/prefs.json"},
        {"relative/data", "/home/juno", "/home/juno/.local/share/folio/prefs.json"},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each row, so the next row's old values are the
        // real ones. DefaultPath has to read the environment on each call for this loop to work.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultPath(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(PlayerPrefsTest, UnreadableStoreIsSetAsideAndStartsEmpty) {
    // The bytes are a std::string because one row holds zero bytes, which its explicit length of
    // 11 keeps. With firstSlotTaken an older corrupt-1 file already exists, and the new one must
    // take number 2.
    struct Case {
        const char* what;
        std::string bytes;
        bool firstSlotTaken;
    };
    // Some rows are not JSON at all. Others are valid JSON that the store still rejects: an array
    // at the top, or a value that is an object, a bool or null. The row with 100000 nested
    // brackets would exhaust the stack of a parser that recurses once per level.
    const Case cases[] = {
        {"truncated", "{\"level\": 1", false},
        {"array", "[1, 2, 3]", false},
        {"empty", "", false},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), false},
        {"second corrupt file", "{oops", true},
        {"nested value", "{\"level\": {\"deeper\": 1}}", false},
        {"deeply nested value", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}", false},
        {"true", "{\"sound\": true}", false},
        {"null", "{\"level\": null}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per row keeps the numbering of set-aside files independent of the rows before.
        const fs::path folder = dir_.path() / c.what;
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        WriteFile(file, c.bytes);
        if (c.firstSlotTaken) WriteFile(folder / "prefs.json.corrupt-1", "older");
        const fs::path aside = folder / (c.firstSlotTaken ? "prefs.json.corrupt-2" : "prefs.json.corrupt-1");

        // Has to exist before Open, since the warning is logged while loading.
        LogCapture log;
        PlayerPrefs::Close();
        PlayerPrefs::Open(file);

        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(fs::exists(aside));
        // The damaged file is moved with its bytes unchanged, so a player's data could still be
        // recovered by hand.
        EXPECT_EQ(ReadFile(aside), c.bytes);
        if (c.firstSlotTaken) {
            EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1"), "older");
        }
        const auto warnings = log.Of(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];

        // Nothing is salvaged: the truncated row contains a level, yet the key must be absent.
        EXPECT_FALSE(PlayerPrefs::HasKey("level"));
        // The original name is free again, so saving works straight away and writes an empty store
        // there.
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(ReadFile(file), "{}");
    }
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeReadIsNeitherSetAsideNorSavedOver) {
    // A folder where the file should be: open succeeds, reading does not.
    const fs::path file = dir_.path() / "prefs.json";
    fs::create_directories(file);
    // A file inside the folder shows whether anything replaced or moved it.
    WriteFile(file / "progress", "kept");
    LogCapture log;
    PlayerPrefs::Open(file);
    ASSERT_EQ(log.Of(LogType::Warning).size(), 1u);
    EXPECT_NE(log.Of(LogType::Warning)[0].find("could not be read"), std::string::npos);
    PlayerPrefs::SetInt("level", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3) << "the run plays on in memory";
    // What the unread store holds is unknown, so Save must refuse, even with a new value in
    // memory, instead of replacing it. This differs from a corrupt file, which was read and could
    // be set aside.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(ReadFile(file / "progress"), "kept");
    EXPECT_FALSE(fs::exists(dir_.path() / "prefs.json.corrupt-1"));
}

TEST_F(PlayerPrefsTest, SavingNeverWritesThroughALinkAndLeavesNoTemporary) {
    const fs::path file = dir_.path() / "prefs.json";
    const fs::path victim = dir_.path() / "victim.txt";
    // The link planted below points at this file. If Save opened that name for writing, the text
    // would be replaced by JSON.
    WriteFile(victim, "mine");
    // Where the temporary file used to be named, a link someone else planted.
    fs::create_symlink(victim, dir_.path() / ("prefs.json.tmp-" + std::to_string(::getpid())));
    PlayerPrefs::Open(file);
    PlayerPrefs::SetString("name", "Juno");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadFile(victim), "mine");
    EXPECT_EQ(ReadFile(file), "{\"name\":\"Juno\"}");
    // The planted link matches the same prefix, so the loop skips symlinks and counts just the
    // files a save left behind.
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0 && !entry.is_symlink()) ++temporaries;
    EXPECT_EQ(temporaries, 0);
}

TEST_F(PlayerPrefsTest, TemporariesLeftByKilledRunsAreRemovedAtOpen) {
    // The number of a process that has ended.
    const pid_t gone = ::fork();
    // _exit ends the child at once, without running the test program's exit handlers a second
    // time. The parent then waits for it, because a child that has not been reaped still occupies
    // its process number.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const fs::path file = dir_.path() / "prefs.json";
    // Temporaries are named after the process that wrote them. The bare number and the number with
    // a suffix must both be recognised.
    const std::string dead = "prefs.json.tmp-" + std::to_string(gone);
    // The parent process is certainly running while this test does, which makes its number a live
    // one.
    const std::string alive = "prefs.json.tmp-" + std::to_string(::getppid()) + "-0123456789abcdef";
    // The last name belongs to a different store, so opening prefs.json must leave it alone
    // whatever its number.
    for (const std::string& name : {dead, dead + "-0123456789abcdef", alive, std::string("other.json.tmp-1")})
        WriteFile(dir_.path() / name, "{}");
    PlayerPrefs::Open(file);
    EXPECT_FALSE(fs::exists(dir_.path() / dead));
    EXPECT_FALSE(fs::exists(dir_.path() / (dead + "-0123456789abcdef")));
    EXPECT_TRUE(fs::exists(dir_.path() / alive)) << "a running game may be saving";
    EXPECT_TRUE(fs::exists(dir_.path() / "other.json.tmp-1"));
}

TEST_F(PlayerPrefsTest, SaveThatCannotWriteReturnsFalseAndLogsAnError) {
    // Each row makes Save fail in its own way. In the first, a plain file stands where the store's
    // folder should be; in the second, a folder that is not empty stands at the store's own path.
    struct Case {
        const char* what;
        const char* name;
        // Put in place after Open, so loading saw no file.
        void (*obstruct)(const fs::path& folder);
    };
    const Case cases[] = {
        {"folder is a file", "blocker/prefs.json",
         [](const fs::path& folder) { WriteFile(folder / "blocker", "not a folder"); }},
        {"store is a folder", "taken",
         [](const fs::path& folder) {
             fs::create_directories(folder / "taken");
             WriteFile(folder / "taken" / "keep", "keep");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir_.path() / c.what;
        fs::create_directories(folder);
        const fs::path file = folder / c.name;
        PlayerPrefs::Close();
        PlayerPrefs::Open(file);
        c.obstruct(folder);
        PlayerPrefs::SetInt("level", 3);

        // Created after Open, so the single error counted below comes from Save.
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        const auto errors = log.Of(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

        // Nothing left behind and nothing disturbed.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
        // Only the second row creates this folder; its content must survive the failed save.
        if (fs::is_directory(folder / "taken")) {
            EXPECT_EQ(ReadFile(folder / "taken" / "keep"), "keep");
        }
    }
}

// Crash safety: a process killed at an arbitrary point of Save must leave a store that is
// complete and from a single save.
constexpr int k_Keys = 20000;

std::string StringValue(int iteration) {
    // Varying lengths make the file grow and shrink between saves.
    std::string s;
    // Repeats the number iteration % 4 + 1 times. Iteration 6 gives 6 % 4 = 2, so three copies,
    // "666", while 8 gives a single "8".
    for (int i = 0; i <= iteration % 4; ++i) s += std::to_string(iteration);
    return s;
}

// Built on first use, which is the parent's first FillStore, before any fork. The children inherit
// the finished list and spend no time building it.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int j = 0; j < k_Keys; ++j) k.push_back("key" + std::to_string(j));
        return k;
    }();
    return keys;
}

// Kept cheap next to Save, so that most kills land inside a save rather than between two.
void FillStore(int iteration) {
    // The other values all follow from this number, so a mixture of two saves shows up as a
    // mismatch. For iteration 5, key2 holds 5 + 2 = 7 and key3 holds "55".
    PlayerPrefs::SetInt("iteration", iteration);
    const std::string text = StringValue(iteration);
    for (int j = 0; j < k_Keys; ++j) {
        if (j % 2 == 0) PlayerPrefs::SetInt(Keys()[j], iteration + j);
        else PlayerPrefs::SetString(Keys()[j], text);
    }
}

// The iteration the store came from, after checking every key against it.
int CheckStore(const fs::path& file) {
    PlayerPrefs::Close();
    // Listens before Open, because a damaged store would be set aside with a warning and then look
    // merely empty.
    LogCapture log;
    PlayerPrefs::Open(file);
    EXPECT_TRUE(log.Of(LogType::Warning).empty()) << "the store did not load";
    const int iteration = PlayerPrefs::GetInt("iteration", -1);
    // Mismatches are counted and reported once; an expectation per key could print thousands of
    // failures.
    int wrong = 0;
    std::string firstWrong;
    for (int j = 0; j < k_Keys; ++j) {
        const std::string& key = Keys()[j];
        const bool ok = j % 2 == 0 ? PlayerPrefs::GetInt(key, -1) == iteration + j
                                   : PlayerPrefs::GetString(key) == StringValue(iteration);
        // The counter goes up for each wrong key, but the text is kept only for the first.
        if (!ok && wrong++ == 0) firstWrong = key + " = " + PlayerPrefs::DumpValue(key);
    }
    EXPECT_EQ(wrong, 0) << "iteration " << iteration << ", first mismatch " << firstWrong;
    return iteration;
}

TEST_F(PlayerPrefsTest, StoreSurvivesAProcessKilledWhileSaving) {
    const fs::path file = dir_.path() / "prefs.json";
    PlayerPrefs::Open(file);
    // The first child needs a complete store to start from, and iteration 0 is the baseline that
    // later rounds must exceed.
    FillStore(0);
    ASSERT_TRUE(PlayerPrefs::Save());

    int lastIteration = 0;
    // The delays are spread so that the kills reach different points of the fill and save cycle.
    for (int delayMs : {50, 57, 64, 71, 78, 85, 92, 99}) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after its first save");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Taken before the fork, so the child can notice the parent's death: an orphan is given
        // another parent, and getppid then returns a different number.
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // The fork copied the parent's open store. Reopening makes the child continue from the
            // file as the previous kill left it.
            PlayerPrefs::Close();
            PlayerPrefs::Open(file);
            const int start = PlayerPrefs::GetInt("iteration", -1);
            for (int it = start + 1; it < start + 100000; ++it) {
                FillStore(it);
                if (!PlayerPrefs::Save()) {
                    (void)!::write(fds[1], "E", 1);
                    ::_exit(1);
                }
                // Reports the first save only. The parent closes its end after reading one byte,
                // and another write to the pipe would end the child with SIGPIPE.
                if (it == start + 1) (void)!::write(fds[1], "S", 1);
                // Never outlive the test.
                if (::getppid() != parent) ::_exit(0);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Wait for one finished save so the kill lands in a later one, wherever it happens to be.
        char signal = 0;
        // The parent has closed its own write end, so if the child dies without writing, read
        // returns 0 instead of blocking forever.
        const bool saved = ::read(fds[0], &signal, 1) == 1 && signal == 'S';
        ::close(fds[0]);
        if (saved) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        // Waiting until the child is gone ensures that nothing still writes to the store when it
        // is checked, and leaves no zombie even if the assertion below fails.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(saved) << "the child could not save";

        const int iteration = CheckStore(file);
        // The child reported one finished save, so the file must have moved on. If the last round
        // ended at 12, the child began with 13 and the store must hold 13 or later.
        EXPECT_GT(iteration, lastIteration);
        lastIteration = iteration;
        // The next child would start from a store already known to be bad, and its failures would
        // say nothing new.
        if (HasFailure()) break;
    }
    // A child may also have found a damaged store when it opened the file. Its warning never
    // reaches the parent, but the file it set aside would still be here.
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace folio
