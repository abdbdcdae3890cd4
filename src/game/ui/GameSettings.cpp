/*
 * Reads each setting from the preferences with a default and bounds the fractions both when
 * storing and when reading, so a bad stored number reaches neither the mixer nor the touch area.
 * The volume, full-screen and dead-zone setters store first and apply second; that order matters
 * because the apply steps read the value back from the preferences. Camera shake and ghost run are
 * only stored. ApplyAll repeats the apply steps for a page that has just started and adds the key
 * bindings.
 */
#include "ui/GameSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatform.h"
#include "input/PlayerInput.h"
#include "input/TouchInputV2.h"
#include "ui/KeyBindings.h"
#include "ui/MusicPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace folio {

FOLIO_REGISTER(GameSettingsApplier) {}

namespace {

// Finiteness is tested first because clamp does not catch NaN. Unit(1.4) is 1, while NaN and
// infinity both become 0, which is silence.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void ApplyEffectsVolume() {
    // Scales to the mixer's integer range: with SDL's maximum of 128, a volume of 0.5 gives 64.
    Mix_MasterVolume(static_cast<int>(std::lround(GameSettings::EffectsVolume() * MIX_MAX_VOLUME)));
}

void ApplyFullscreen() {
    const bool want = GameSettings::Fullscreen();
    // The window call below toggles instead of setting, so without this check applying an
    // unchanged setting would flip the mode.
    if (Screen::fullScreen() == want) return;
    auto* module = Engine::Instance().GetModule<PlatformModule>();
    if (auto* window = module ? dynamic_cast<SdlPlatform*>(&module->platform()) : nullptr) window->ToggleFullScreen();
    else Screen::SetFullScreen(want);  // headless: nothing to show, but the state reads back
}

void ApplyTouchDeadZone() {
    if (TouchInputV2* touch = TouchInputV2::Instance()) touch->deadZone = GameSettings::TouchDeadZone();
}

}  // namespace

float GameSettings::MusicVolume() { return Unit(PlayerPrefs::GetFloat(k_MusicVolumeKey, k_DefaultMusicVolume)); }
float GameSettings::EffectsVolume() { return Unit(PlayerPrefs::GetFloat(k_EffectsVolumeKey, k_DefaultEffectsVolume)); }
bool GameSettings::Fullscreen() { return PlayerPrefs::GetInt(k_FullscreenKey, 0) != 0; }
bool GameSettings::CameraShake() { return PlayerPrefs::GetInt(k_CameraShakeKey, 1) != 0; }
bool GameSettings::GhostRun() { return PlayerPrefs::GetInt(k_GhostRunKey, 0) != 0; }
float GameSettings::TouchDeadZone() {
    const float v = PlayerPrefs::GetFloat(k_TouchDeadZoneKey, k_DefaultTouchDeadZone);
    // A non-finite value falls back to the default, not to 0 as the volumes do; 0.8 is cut to 0.5.
    return std::isfinite(v) ? std::clamp(v, 0.0f, k_MaxTouchDeadZone) : k_DefaultTouchDeadZone;
}

void GameSettings::SetMusicVolume(float volume) {
    PlayerPrefs::SetFloat(k_MusicVolumeKey, Unit(volume));
    MusicPlayer::ApplyVolume();
}
void GameSettings::SetEffectsVolume(float volume) {
    PlayerPrefs::SetFloat(k_EffectsVolumeKey, Unit(volume));
    ApplyEffectsVolume();
}
void GameSettings::SetFullscreen(bool on) {
    PlayerPrefs::SetInt(k_FullscreenKey, on ? 1 : 0);
    ApplyFullscreen();
}
void GameSettings::SetCameraShake(bool on) { PlayerPrefs::SetInt(k_CameraShakeKey, on ? 1 : 0); }
void GameSettings::SetGhostRun(bool on) { PlayerPrefs::SetInt(k_GhostRunKey, on ? 1 : 0); }
void GameSettings::SetTouchDeadZone(float fraction) {
    PlayerPrefs::SetFloat(k_TouchDeadZoneKey, std::isfinite(fraction) ? std::clamp(fraction, 0.0f, k_MaxTouchDeadZone)
                                                                      : k_DefaultTouchDeadZone);
    ApplyTouchDeadZone();
}

void GameSettings::ApplyAll() {
    ApplyEffectsVolume();
    MusicPlayer::ApplyVolume();
    // With nothing stored, Fullscreen() reads false, and applying that would force a full-screen
    // window back out; so only a stored choice is applied.
    if (PlayerPrefs::HasKey(k_FullscreenKey)) ApplyFullscreen();
    ApplyTouchDeadZone();
    if (PlayerInput* input = PlayerInput::Instance()) KeyBindings::Apply(*input);
}

void GameSettingsApplier::Start() { GameSettings::ApplyAll(); }

}  // namespace folio
