#pragma once
// The size of the surface the game draws on, in pixels. The windowed platform keeps it in step
// with the window's drawable (high-DPI pixels, not window points); headless runs keep a fixed
// 1920 × 1080, the size the pages are framed for, so that cameras and anything sized from the
// screen behave the same in every run.

namespace folio {

class Screen {
public:
    static constexpr int k_HeadlessWidth = 1920;
    static constexpr int k_HeadlessHeight = 1080;

    static int width();
    static int height();
    // width / height.
    static float aspect();
    static bool fullScreen();

    // -- set by platforms (and tests) --
    // Sizes below 1 pixel are taken as 1.
    static void SetSize(int widthPixels, int heightPixels);
    static void SetFullScreen(bool fullScreen);
};

}  // namespace folio
