/*
 * Checks how resource names become files under the asset root, and that names leading out of it
 * are refused. The fixture builds a small tree with a sibling folder outside the root and links
 * into it, then points the process-wide root at that tree. The tests go from the purely textual
 * name check, through Resolve with its extensions, to LoadText, which reads the file found.
 * Failures are told apart by the error messages, caught with a listener.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace folio {
namespace {

namespace fs = std::filesystem;

using testsupport::TempDir;

// Keeps only errors and ignores other types. The listener holds this object's address, so it must
// not be copied or moved.
struct ErrorCapture {
    ErrorCapture() {
        id = Log::Subscribe([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
    }
    ~ErrorCapture() { Log::Unsubscribe(id); }
    int id;
    std::vector<std::string> errors;
};

// Creates missing parent folders, which lets SetUp build the tree in any order.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// root/                              outside/
//   game_configs.json                  secret.json
//   notes.txt
//   both, both.json
//   scenes/Page1.json, scenes.json
//   templates/Juno.json
//   alias.json -> notes.txt
//   leak.json -> ../outside/secret.json
//   away -> ../outside
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root belongs to the whole process, so the previous one is kept here and put back in
        // TearDown.
        oldRoot_ = Resources::Root();
        Log::SetConsoleEnabled(false);
        // The root lies one level below the temporary folder, so that ../outside is a real place a
        // name could escape to.
        root_ = dir_.path() / "root";
        const fs::path outside = dir_.path() / "outside";
        WriteFile(root_ / "game_configs.json", "{\"lives\": 3}");
        WriteFile(root_ / "notes.txt", "plain text");
        WriteFile(root_ / "both", "bare");
        WriteFile(root_ / "both.json", "json");
        WriteFile(root_ / "scenes" / "Page1.json", "{}");
        WriteFile(root_ / "scenes.json", "[]");
        WriteFile(root_ / "templates" / "Juno.json", "{\"name\": \"Juno\"}");
        WriteFile(outside / "secret.json", "secret");
        // A relative link target is resolved from the folder holding the link, so notes.txt means
        // root/notes.txt and ../outside is the root's sibling.
        fs::create_symlink("notes.txt", root_ / "alias.json");
        fs::create_symlink("../outside/secret.json", root_ / "leak.json");
        fs::create_directory_symlink("../outside", root_ / "away");
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        Log::SetConsoleEnabled(true);
    }

    TempDir dir_;
    fs::path root_;
    fs::path oldRoot_;
};

TEST_F(ResourcesTest, IsSafeNameIsLexical) {
    // A string_view with an explicit length carries the zero byte of the last row, where a plain C
    // string would end after "a".
    struct Case {
        std::string_view name;
        bool safe;
    };
    // The rule looks at whole path components: ".." as a component is refused even in "a/..",
    // which would stay inside, while "..hidden" and "a../b" merely contain dots. "away/secret"
    // passes because links are not followed here; Resolve catches that one.
    const Case cases[] = {
        {"game_configs", true},
        {"templates/Juno.json", true},
        {"./scenes/Page1", true},
        {"..hidden", true},
        {"a../b", true},
        {"away/secret", true},
        {"", false},
        {"../x", false},
        {"/etc/passwd", false},
        {"a/../../b", false},
        {"a/..", false},
        {"..", false},
        {"a\\b", false},
        {"..\\x", false},
        {std::string_view("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::IsSafeName(c.name), c.safe) << "'" << c.name << "'";
}

TEST_F(ResourcesTest, ResolveTriesTheBareNameThenEachExtension) {
    // An expected value of nullopt means that nothing may be found.
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> extensions;
        std::optional<const char*> expected;
    };
    // The bare name wins over the extensions, so "both" gives the file both and not both.json.
    // Extensions are tried in the order given, and with an empty list "game_configs" finds
    // nothing, as Resolve adds none of its own.
    const Case cases[] = {
        {"game_configs.json", {}, "game_configs.json"},
        {"game_configs", {}, std::nullopt},
        {"game_configs", {".txt", ".json"}, "game_configs.json"},
        {"notes", {".json", ".txt"}, "notes.txt"},
        {"both", {".json"}, "both"},
        // A folder is not a resource: "scenes" falls through to scenes.json.
        {"scenes", {".json"}, "scenes.json"},
        {"scenes/Page1", {".json"}, "scenes/Page1.json"},
        {"templates/Juno.json", {".json"}, "templates/Juno.json"},
        // Links that stay inside the root are fine.
        {"alias", {".json"}, "alias.json"},
        {"missing", {".json", ".txt"}, std::nullopt},
    };
    for (const Case& c : cases) {
        ErrorCapture log;
        const auto resolved = Resources::Resolve(c.name, c.extensions);
        if (c.expected) {
            ASSERT_TRUE(resolved) << c.name;
            // Both sides are made canonical, so a temporary folder that is itself reached through
            // a link does not cause a false mismatch.
            EXPECT_EQ(fs::weakly_canonical(*resolved), fs::weakly_canonical(root_ / *c.expected)) << c.name;
        } else {
            EXPECT_FALSE(resolved) << c.name;
        }
        // Probing for a file that is not there is not an error.
        EXPECT_TRUE(log.errors.empty()) << c.name;
    }
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootAreRefusedWithAnError) {
    // Covers names refused by their text and names refused for where their links lead; both must
    // give the same error.
    struct Case {
        std::string_view name;
        std::initializer_list<std::string_view> extensions;
    };
    const Case cases[] = {
        {"../x", {}},
        {"/etc/passwd", {}},
        {"a/../../b", {}},
        {"a\\b", {}},
        {"", {}},
        {"../outside/secret", {".json"}},
        // Lexically fine, but the links point out of the root.
        {"leak", {".json"}},
        {"away/secret.json", {}},
        {"away/secret", {".json"}},
    };
    for (const Case& c : cases) {
        ErrorCapture log;
        EXPECT_FALSE(Resources::Resolve(c.name, c.extensions)) << c.name;
        // Exactly one error per name, however many extensions are tried.
        ASSERT_EQ(log.errors.size(), 1u) << c.name;
        // The message quotes the name as the caller gave it, without the extension: 'away/secret',
        // not 'away/secret.json'.
        EXPECT_EQ(log.errors[0], "Resources: refused '" + std::string(c.name) + "': outside the asset root");
    }
}

TEST_F(ResourcesTest, LoadTextReadsTheFileOrLogsWhyNot) {
    // LoadText is given no extensions, yet finds game_configs.json here and notes.txt below, so it
    // supplies them itself.
    EXPECT_EQ(Resources::LoadText("game_configs"), "{\"lives\": 3}");
    EXPECT_EQ(Resources::LoadText("notes"), "plain text");
    EXPECT_EQ(Resources::LoadText("templates/Juno.json"), "{\"name\": \"Juno\"}");

    {
        // Each block has its own capture, so its count of errors starts at zero.
        ErrorCapture log;
        EXPECT_EQ(Resources::LoadText("scenes/Page9"), std::nullopt);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0], "Resources: 'scenes/Page9' not found under " + root_.string());
    }
    {
        // Refused, not missing: one error that says so.
        ErrorCapture log;
        EXPECT_EQ(Resources::LoadText("leak"), std::nullopt);
        // Resolve yields no file for a refused name, just as for a missing one. LoadText must not
        // add a "not found" error on top of the refusal, which this count would reveal.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("refused 'leak'"), std::string::npos) << log.errors[0];
    }
}

}  // namespace
}  // namespace folio
