// The render data files read from a scratch asset root: sprite atlases (art/*.atlas.json) and
// the sorting-layer settings (settings/render.json). What does not fit is reported naming the
// file, and the rest loads.

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteLibrary.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::LogCapture;
using testsupport::TempDir;

// Writes small JSON files into a temporary asset root, reads them back through SpriteLibrary and
// SortingLayers, and checks both what loaded and what was logged. Those two and Resources hold
// process-wide state, so the fixture switches the root and empties them before a test and again
// after it. Files are read at the first lookup, which sets the order inside the table loops:
// clear, write the file, start a LogCapture, then look up.
class RenderDataTest : public ::testing::Test {
protected:
    RenderDataTest() {
        // Logging is on so that the tests can capture warnings, while the console stays quiet
        // about files that are broken on purpose.
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(false);
        Resources::SetRoot(m_root.path());
        SpriteLibrary::Clear();
        SortingLayers::Reset();
    }
    ~RenderDataTest() override {
        // The old root returns before the library and the layers are cleared, so a later load
        // reads from there and nothing from the scratch files lingers.
        Resources::SetRoot(m_oldRoot);
        SpriteLibrary::Clear();
        SortingLayers::Reset();
        Log::SetConsoleEnabled(true);
    }
    void Write(const fs::path& file, const std::string& text) {
        // An ofstream does not create missing directories, so they are made first.
        fs::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the text is on disk before a lookup reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteAsset(const std::string& name, const std::string& text) { Write(m_root.path() / name, text); }

    // Member initialisers run before the constructor body, so this holds the root that was set
    // before SetRoot() replaces it.
    const fs::path m_oldRoot = Resources::Root();
    TempDir m_root;
};

// Text nested `depth` arrays deep, far past what any data file needs.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// 16 x 32 px, which at 16 pixels per unit measures 1 x 2 units.
constexpr const char* k_GoodFrame = R"("good": {"x": 0, "y": 0, "w": 16, "h": 32, "pivot": [0.5, 0]})";

TEST_F(RenderDataTest, AtlasFramesThatDoNotFitAreLeftOutNamingTheAtlasAndTheFrame) {
    struct Case {
        const char* name;
        const char* frame;    // the frame "bad" beside the good one
        const char* warning;  // after "art/a.atlas.json: sprite 'bad' left out: "
    };
    // 1e300 fits a double but not a float, so it parses as JSON and is turned down afterwards by
    // the range check. Negative and zero sizes have separate messages: -8 must be "at least 0",
    // while 0 must be "above 0".
    const Case cases[] = {
        {"pivot of words", R"({"x": 0, "y": 0, "w": 8, "h": 8, "pivot": "middle"})", "\"pivot\" must be [x, y]"},
        {"pivot of one number", R"({"x": 0, "y": 0, "w": 8, "h": 8, "pivot": [1]})", "\"pivot\" must be [x, y]"},
        {"pivot beyond a float", R"({"x": 0, "y": 0, "w": 8, "h": 8, "pivot": [1e300, 0]})", "pivot x 1e+300"},
        {"negative width", R"({"x": 0, "y": 0, "w": -8, "h": 8})", "\"w\" must be at least 0, not -8"},
        {"no height", R"({"x": 0, "y": 0, "w": 8, "h": 0})", "\"h\" must be above 0, not 0"},
        {"x beyond a float", R"({"x": 1e300, "y": 0, "w": 8, "h": 8})", "\"x\" 1e+300 is beyond any float"},
        {"x of words", R"({"x": "left", "y": 0, "w": 8, "h": 8})", "\"x\" must be a number"},
        {"missing y", R"({"x": 0, "w": 8, "h": 8})", "\"y\" is missing"},
        {"not an object", R"(7)", "a frame must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, Find() could answer from the atlas of the previous row instead of the file
        // written next.
        SpriteLibrary::Clear();
        // The pieces join into one atlas holding "good" and "bad"; the closing braces end the
        // frames object and then the atlas.
        WriteAsset("art/a.atlas.json", std::string(R"({"image": "a.png", "pixelsPerUnit": 16, "frames": {)") +
                                           k_GoodFrame + R"(, "bad": )" + c.frame + "}}");
        LogCapture log;

        const SpriteFrame* good = SpriteLibrary::Find("good");

        ASSERT_NE(good, nullptr);
        // The image name is taken relative to the atlas's own folder: a.png named in
        // art/a.atlas.json becomes art/a.png.
        EXPECT_EQ(good->texture, "art/a.png");
        EXPECT_EQ(good->size(), Vector2(1, 2));
        EXPECT_EQ(SpriteLibrary::Find("bad"), nullptr);
        EXPECT_TRUE(log.Mentions(std::string("art/a.atlas.json: sprite 'bad' left out: ") + c.warning))
            << (log.others.empty() ? "no warning" : log.others.front());
    }
}

TEST_F(RenderDataTest, AtlasesThatDoNotFitAreSkippedNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
    };
    const std::string frames = std::string(R"("frames": {)") + k_GoodFrame + "}";
    // Text that fails while being parsed is reported as the path, a colon and the reason. JSON
    // that parses but does not make an atlas is reported as a skipped sprite atlas. 1e400 belongs
    // to the first group because it overflows even a double.
    const Case cases[] = {
        {"malformed JSON", R"({"image": "a.png", )", "art/a.atlas.json: malformed JSON at byte"},
        {"number beyond a double", R"({"image": "a.png", "pixelsPerUnit": 1e400, )" + frames + "}",
         "art/a.atlas.json: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"nested too deep", R"({"image": "a.png", "x": )" + Nested(100000) + ", " + frames + "}",
         "art/a.atlas.json: nests deeper than 64 levels"},
        {"not an object", "[1, 2]", "Sprite atlas 'art/a.atlas.json' skipped: not a JSON object"},
        {"no image", "{" + frames + "}", "Sprite atlas 'art/a.atlas.json' skipped: \"image\" is missing"},
        {"image outside the root", R"({"image": "../../secret.png", )" + frames + "}",
         "Sprite atlas 'art/a.atlas.json' skipped: image '../../secret.png' lies outside the asset root"},
        {"no pixels per unit", R"({"image": "a.png", "pixelsPerUnit": 0, )" + frames + "}",
         "Sprite atlas 'art/a.atlas.json' skipped: \"pixelsPerUnit\" must be above 0, not 0"},
        {"negative pixels per unit", R"({"image": "a.png", "pixelsPerUnit": -64, )" + frames + "}",
         "Sprite atlas 'art/a.atlas.json' skipped: \"pixelsPerUnit\" must be at least 0, not -64"},
        {"frames as a list", R"({"image": "a.png", "frames": [1]})",
         "Sprite atlas 'art/a.atlas.json' skipped: \"frames\" must be an object of frames by name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteLibrary::Clear();
        WriteAsset("art/a.atlas.json", c.text);
        // Another atlas beside it still loads.
        WriteAsset("art/b.atlas.json", R"({"image": "b.png", "frames": {"other": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
        LogCapture log;

        // Where the row's text does contain the good frame, it must still be missing: a fault in
        // the atlas itself drops the whole atlas, unlike a fault in one frame.
        EXPECT_EQ(SpriteLibrary::Find("good"), nullptr);
        EXPECT_NE(SpriteLibrary::Find("other"), nullptr);
        EXPECT_TRUE(log.Mentions(c.warning)) << (log.others.empty() ? "no warning" : log.others.front());
    }
}

TEST_F(RenderDataTest, AtlasLinkedFromOutsideTheAssetRootIsRefused) {
    TempDir outside;
    Write(outside.path() / "secret.atlas.json",
          R"({"image": "secret.png", "frames": {"secret": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
    fs::create_directories(m_root.path() / "art");
    // The link sits inside the root and its target outside, so the path has to be resolved before
    // it is compared with the root.
    fs::create_symlink(outside.path() / "secret.atlas.json", m_root.path() / "art" / "secret.atlas.json");
    WriteAsset("art/a.atlas.json", std::string(R"({"image": "a.png", "frames": {)") + k_GoodFrame + "}}");
    LogCapture log;

    EXPECT_EQ(SpriteLibrary::Find("secret"), nullptr);
    EXPECT_NE(SpriteLibrary::Find("good"), nullptr);
    // A refusal is logged as an error, and exactly once. ASSERT stops the test here if the list is
    // empty, since the next line reads its first entry.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("refused 'art/secret.atlas.json': outside the asset root"));
}

TEST_F(RenderDataTest, SortingLayerSettingsThatDoNotFitGiveTheDefaultOrderNamingTheFile) {
    const std::vector<std::string> defaults = {"Background", "Default", "Characters", "Foreground"};
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> order;
        const char* warning;  // "" for none
    };
    // The first row shows that "Default" is put in front when the list leaves it out: Back, Front
    // becomes Default, Back, Front. The other rows fall back as a whole; the deeply nested file
    // does name "Back", yet nothing of it is kept.
    const Case cases[] = {
        {"an order", R"({"sortingLayers": ["Back", "Front"]})", {"Default", "Back", "Front"}, ""},
        {"malformed JSON", R"({"sortingLayers": [)", defaults, "settings/render.json: malformed JSON at byte"},
        {"nested too deep", R"({"sortingLayers": ["Back"], "x": )" + Nested(100000) + "}", defaults,
         "settings/render.json: nests deeper than 64 levels; using the default sorting layers"},
        {"names of numbers", R"({"sortingLayers": [1, 2]})", defaults,
         "settings/render.json: \"sortingLayers\" must be a list of names"},
        {"not an object", R"(["Back"])", defaults, "settings/render.json: not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the order found for the previous row, so that Order() reads the settings file
        // again.
        SortingLayers::Reset();
        WriteAsset("settings/render.json", c.text);
        LogCapture log;

        EXPECT_EQ(SortingLayers::Order(), c.order);
        if (*c.warning) {
            EXPECT_TRUE(log.Mentions(c.warning)) << (log.others.empty() ? "no warning" : log.others.front());
        } else {
            EXPECT_TRUE(log.others.empty()) << log.others.front();
        }
        // Settings that do not fit are reported below error level, so this holds for the broken
        // rows as well as the good one.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
}

}  // namespace
}  // namespace folio
