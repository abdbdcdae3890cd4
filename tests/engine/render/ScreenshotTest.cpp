// Screenshots: what was drawn, read back from the file as it was on screen, opaque.

#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer2D.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace folio {
namespace {

using rendertest::SoftwareTarget;

// The whole surface is converted to ABGR8888 first, so the sample does not depend on the layout
// IMG_Load chose for the PNG. The surface passed in stays the caller's to free.
Color32 PixelOf(SDL_Surface* s, int x, int y) {
    uint32_t value = 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    // The pitch counts bytes and may be wider than the row, so it is divided by the 4 bytes of a
    // pixel to step by rows.
    value = static_cast<const uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
    Color32 c;
    SDL_GetRGBA(value, rgba->format, &c.r, &c.g, &c.b, &c.a);
    SDL_FreeSurface(rgba);
    return c;
}

TEST(Screenshot, TheFileHoldsWhatWasDrawnOpaqueAtTheTargetsSize) {
    SoftwareTarget target(48, 32);
    const Color32 paper{242, 238, 227, 255}, ink{20, 40, 200, 255};
    target.renderer().BeginFrame(Color{paper.r / 255.0f, paper.g / 255.0f, paper.b / 255.0f, 1});
    SDL_Renderer* sdl = target.renderer().sdl();
    SDL_SetRenderDrawColor(sdl, ink.r, ink.g, ink.b, 128);  // half covered: the back buffer's alpha is not opaque
    const SDL_Rect square{8, 4, 10, 10};
    SDL_RenderFillRect(sdl, &square);
    // Read before saving, as the reference for the file. (12, 8) lies inside the square, which
    // covers x 8 to 17 and y 4 to 13, and (40, 28) lies on bare paper.
    const Color32 drawnInk = target.Pixel(12, 8), drawnPaper = target.Pixel(40, 28);

    const testsupport::TempDir dir;
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(target.renderer().SaveScreenshot(file));
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 48);
    EXPECT_EQ(shot->h, 32);
    const Color32 inkRead = PixelOf(shot, 12, 8), paperRead = PixelOf(shot, 40, 28);
    // Alpha is set to 255 on both sides because the drawn ink's may differ. The file's own alpha
    // is checked separately below.
    EXPECT_EQ((Color32{inkRead.r, inkRead.g, inkRead.b, 255}), (Color32{drawnInk.r, drawnInk.g, drawnInk.b, 255}));
    EXPECT_EQ(paperRead, (Color32{drawnPaper.r, drawnPaper.g, drawnPaper.b, 255}));
    EXPECT_EQ(inkRead.a, 255);
    SDL_FreeSurface(shot);
}

TEST(Screenshot, AFileThatCannotBeWrittenIsAWarningNamingIt) {
    SoftwareTarget target(8, 8);
    target.renderer().BeginFrame(Color{1, 1, 1, 1});
    const testsupport::TempDir dir;
    // The parent folder is never created, so the file cannot be opened for writing.
    const auto file = dir.path() / "no-such-folder" / "shot.png";
    testsupport::LogCapture log;
    EXPECT_FALSE(target.renderer().SaveScreenshot(file));
    EXPECT_TRUE(log.Mentions("Screenshot '" + file.string() + "' could not be written"));
}

}  // namespace
}  // namespace folio
