// Images decoded ahead of their first draw: the same texture as one loaded at the draw, and the
// same single warning when the image cannot be had.

#include "RenderTestSupport.h"

#include "engine/core/fixtures/CoreTestSupport.h"
#include "engine/render/Renderer2D.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace folio {
namespace {

using rendertest::SoftwareTarget;

// A 24 x 12 PNG of one colour at `name` under the asset root.
void WritePng(const coretest::TempAssetRoot& root, const std::string& name, Color32 c) {
    // IMG_SavePNG makes no folders, so the file is first written empty through the root and then
    // overwritten at the same path.
    root.Write(name, "");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    IMG_SavePNG(s, (Resources::Root() / name).c_str());
    SDL_FreeSurface(s);
}

// Counts messages, not occurrences: one that holds the text twice still counts once.
int Count(const testsupport::LogCapture& log, const std::string& text) {
    return static_cast<int>(std::count_if(log.others.begin(), log.others.end(),
                                          [&](const std::string& m) { return m.find(text) != std::string::npos; }));
}

// Both cases run the same test body, so any difference between decoding early and decoding at the
// draw shows up as a failure in one of them.
struct PrefetchCase {
    const char* name;
    bool prefetch;
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const PrefetchCase& c, std::ostream* os) { *os << c.name; }

class TexturePrefetch : public ::testing::TestWithParam<PrefetchCase> {};

TEST_P(TexturePrefetch, GivesWhatALoadAtTheDrawGives) {
    const coretest::TempAssetRoot root;
    WritePng(root, "art/ink.png", {20, 40, 200, 255});
    root.Write("art/broken.png", "not a picture");
    SoftwareTarget target(8, 8);
    Renderer2D& renderer = target.renderer();
    testsupport::LogCapture log;
    // The ink image is asked for twice, so a repeated request must do no harm. The broken and the
    // missing file fail here first, before any draw wants them.
    if (GetParam().prefetch)
        for (const char* name : {"art/ink.png", "art/broken.png", "art/missing.png", "art/ink.png"})
            renderer.Prefetch(name);

    const Texture* ink = renderer.GetTexture("art/ink.png");
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->width, 24);
    EXPECT_EQ(ink->height, 12);
    // The same pointer comes back, so the second call did not build another texture.
    EXPECT_EQ(renderer.GetTexture("art/ink.png"), ink);

    // Asking twice for an image that cannot be had is what gives the counts of 1 below their
    // meaning: the failure must be remembered and not warned about again.
    for (const char* name : {"art/broken.png", "art/missing.png"}) {
        EXPECT_EQ(renderer.GetTexture(name), nullptr) << name;
        EXPECT_EQ(renderer.GetTexture(name), nullptr) << name;
    }
    // The decoder's own reason, from whichever thread decoded it.
    EXPECT_EQ(Count(log, "Image 'art/broken.png' could not be loaded: "), 1);
    // SDL keeps its error text per thread. A reason read on another thread than the decoding one
    // would be empty and leave the colon directly before the semicolon.
    EXPECT_EQ(Count(log, "Image 'art/broken.png' could not be loaded: ;"), 0);
    EXPECT_EQ(Count(log, "Image 'art/missing.png' could not be loaded: no such file in the assets"), 1);
}

INSTANTIATE_TEST_SUITE_P(Render, TexturePrefetch,
                         ::testing::Values(PrefetchCase{"DecodedAhead", true}, PrefetchCase{"DecodedAtTheDraw", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is 24 pixels wide and the replacement 4, so the width tells which one won. The test
// does not wait for the decode, so the result must hold whether it finishes before or after the
// replacement.
TEST(TexturePrefetchReplaced, ATextureMadeInCodeWinsOverADecodeOnItsWay) {
    const coretest::TempAssetRoot root;
    WritePng(root, "art/ink.png", {20, 40, 200, 255});
    SoftwareTarget target(8, 8);
    target.renderer().Prefetch("art/ink.png");
    target.AddSolidImage("art/ink.png", {255, 0, 0, 255}, 4);
    const Texture* t = target.renderer().GetTexture("art/ink.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 4);
}

}  // namespace
}  // namespace folio
