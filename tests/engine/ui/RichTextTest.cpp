#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

constexpr Color k_Green{0, 128 / 255.0f, 0, 1};
constexpr Color k_Maroon{128 / 255.0f, 0, 0, 1};
constexpr Color k_Red{1, 0, 0, 1};

TEST(RichTextTest, ColourNames) {
    EXPECT_EQ(ParseColorName("green"), k_Green);
    EXPECT_EQ(ParseColorName("maroon"), k_Maroon);
    EXPECT_EQ(ParseColorName("red"), k_Red);
    EXPECT_EQ(ParseColorName("#FF0000"), k_Red);
    EXPECT_EQ(ParseColorName("#ff000080"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(ParseColorName("chartreuse"), std::nullopt);
    EXPECT_EQ(ParseColorName("#F00"), std::nullopt);
    EXPECT_EQ(ParseColorName("#GG0000"), std::nullopt);
}

TEST(RichTextTest, SpansBecomeRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"plain", {{"plain", {}}}},
        {"\n <color=green>[Log] : jump</color>", {{"\n ", {}}, {"[Log] : jump", k_Green}}},
        {"a<color=maroon>b<color=red>c</color>d</color>e",
         {{"a", {}}, {"b", k_Maroon}, {"c", k_Red}, {"d", k_Maroon}, {"e", {}}}},
        {"<color=#FF0000>x</color>", {{"x", k_Red}}},
        // An unknown name keeps the colour around it, and its closing tag pairs with it.
        {"<color=red>a<color=nope>b</color>c</color>d", {{"abc", k_Red}, {"d", {}}}},
        // An open span runs to the end; an exception's entry closes in the next one.
        {"<color=maroon>boom\ntrace", {{"boom\ntrace", k_Maroon}}},
        // Unfinished tags and stray closings stay in the text.
        {"a<color=red", {{"a<color=red", {}}}},
        {"<color=red <color=green>x</color>", {{"<color=red ", {}}, {"x", k_Green}}},
        {"a</color>b", {{"a</color>b", {}}}},
        {"1 < 2", {{"1 < 2", {}}}},
        {"<color=green></color>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColorMarkup(c.markup), c.runs) << c.markup;
}

}  // namespace
}  // namespace folio
