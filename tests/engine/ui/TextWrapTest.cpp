// Wrapped labels: lines break at the last space that fits, the same whether or not the text is
// being typed out, and a word too long for a line stands alone.

#include "engine/ui/Text.h"

#include "../render/RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/UiPainter.h"

#include <gtest/gtest.h>

#include <vector>

namespace folio {
namespace {

TEST(TextWrap, LinesBreakAtTheLastSpaceThatFitsWhateverIsShown) {
    Engine engine;
    rendertest::SoftwareTarget target(640, 360);
    FontCache fonts;
    UiPainter painter(target.renderer(), fonts);
    Text* label = GameObject::Create("Label")->AddComponent<Text>();
    label->wrap = true;
    label->text = "ab ab ab <color=red>ab</color> longestwordofall ab";
    constexpr int k_Px = 20;
    const float fitsTwo = static_cast<float>(fonts.Width(label->font, k_Px, "ab ab") + 1);
    ASSERT_GT(fitsTwo, 1) << "the interface font is missing";
    // "ab ab|ab ab|longestwordofall|ab": markup does not count.
    const std::vector<int> expected = {5, 11, 28};
    EXPECT_EQ(label->WrapBreaks(painter, k_Px, fitsTwo), expected);
    label->maxVisibleCharacters = 9;
    EXPECT_EQ(label->WrapBreaks(painter, k_Px, fitsTwo), expected) << "typing out moves no word";
    label->wrap = false;
    EXPECT_TRUE(label->WrapBreaks(painter, k_Px, fitsTwo).empty());
}

}  // namespace
}  // namespace folio
