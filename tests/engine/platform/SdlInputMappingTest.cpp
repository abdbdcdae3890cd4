// How SDL's keys, mouse buttons and pad controls map onto the game's codes.

#include "engine/platform/SdlInputMapping.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_scancode.h>

#include <gtest/gtest.h>

namespace folio {
namespace {

// A scancode names a key's place, not its label: on a QWERTZ keyboard SDL_SCANCODE_Z is the key
// marked Y, and it still gives KeyCode::Z.
TEST(SdlInputMappingTest, ScancodesMapToKeysByPosition) {
    // SDL orders the digit row 1 to 9 and then 0, so 0 is checked beside both ends of that run.
    // Two scancodes may share a key, as both Enter keys do.
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_D, KeyCode::D},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_F13, KeyCode::None},
        {SDL_SCANCODE_KP_5, KeyCode::None},
        {SDL_SCANCODE_UNKNOWN, KeyCode::None},
    };
    for (const auto& [scancode, key] : cases)
        EXPECT_EQ(KeyCodeFromScancode(scancode), key) << SDL_GetScancodeName(scancode);
}

TEST(SdlInputMappingTest, MouseAndPadButtonsMapToTheGamesNames) {
    EXPECT_EQ(KeyCodeFromMouseButton(SDL_BUTTON_LEFT), KeyCode::Mouse0);
    // SDL numbers the middle button 2 and the right one 3, so just subtracting one would swap
    // Mouse1 and Mouse2.
    EXPECT_EQ(KeyCodeFromMouseButton(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
    EXPECT_EQ(KeyCodeFromMouseButton(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);
    EXPECT_EQ(KeyCodeFromMouseButton(SDL_BUTTON_X1), KeyCode::None);

    // SDL_CONTROLLER_BUTTON_INVALID is -1, so the lookup must take a negative number and answer
    // nullopt, as for the guide button.
    const std::pair<int, std::optional<PadButton>> pads[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Menu},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftBumper},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
        {SDL_CONTROLLER_BUTTON_PADDLE1, std::nullopt},
        {SDL_CONTROLLER_BUTTON_INVALID, std::nullopt},
    };
    for (const auto& [sdl, button] : pads) EXPECT_EQ(PadButtonFromSdl(sdl), button) << "SDL button " << sdl;
}

// Raw: the dead zone is Input's (see PadDeadZoneTest).
TEST(SdlInputMappingTest, AxesScaleToFullDeflectionWithoutADeadZone) {
    EXPECT_FLOAT_EQ(AxisFromSdl(32767), 1);
    // The signed 16-bit range reaches one further below zero; dividing by 32767 without a clamp
    // would give -1.00003.
    EXPECT_FLOAT_EQ(AxisFromSdl(-32768), -1);
    EXPECT_FLOAT_EQ(AxisFromSdl(0), 0);
    // 3277 / 32767 is about 0.10001, inside the default dead zone of 0.15, yet it comes through
    // uncut.
    EXPECT_NEAR(AxisFromSdl(3277), 0.1f, 1e-4f);
}

}  // namespace
}  // namespace folio
