/*
 * Keeps the surface size and full-screen flag in file-wide variables that start at the headless
 * values.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace folio {

namespace {
int s_width = Screen::k_HeadlessWidth;
int s_height = Screen::k_HeadlessHeight;
bool s_fullScreen = false;
}  // namespace

int Screen::width() { return s_width; }
int Screen::height() { return s_height; }
float Screen::aspect() { return static_cast<float>(s_width) / static_cast<float>(s_height); }
bool Screen::fullScreen() { return s_fullScreen; }

void Screen::SetSize(int widthPixels, int heightPixels) {
    // The lower limit keeps aspect() from dividing by zero: SetSize(800, 0) stores 800 × 1.
    s_width = std::max(1, widthPixels);
    s_height = std::max(1, heightPixels);
}

void Screen::SetFullScreen(bool fullScreen) { s_fullScreen = fullScreen; }

}  // namespace folio
