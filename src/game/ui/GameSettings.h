#pragma once
// The player's settings, kept in the preferences and applied at once: the music's and the sound
// effects' volumes (0..1), full screen, camera shake and the ghost run (ints 1/0, read by those
// features themselves), and the touch joystick's dead zone (a fraction of its reach within
// which a drag reads as no push). The key bindings are KeyBindings'.
//
// GameSettingsApplier, on every page (the level template carries it), lays them onto the page's
// controls as it starts, however the page was loaded.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class GameSettings {
public:
    static constexpr const char* k_MusicVolumeKey = "MusicVolume";
    static constexpr const char* k_EffectsVolumeKey = "EffectsVolume";
    static constexpr const char* k_FullscreenKey = "Fullscreen";
    static constexpr const char* k_CameraShakeKey = "CameraShake";
    static constexpr const char* k_GhostRunKey = "GhostRun";
    static constexpr const char* k_TouchDeadZoneKey = "TouchDeadZone";

    static constexpr float k_DefaultMusicVolume = 0.7f;
    static constexpr float k_DefaultEffectsVolume = 1.0f;
    static constexpr float k_DefaultTouchDeadZone = 0.1f;
    static constexpr float k_MaxTouchDeadZone = 0.5f;

    static float MusicVolume();
    static float EffectsVolume();
    static bool Fullscreen();
    static bool CameraShake();
    static bool GhostRun();
    static float TouchDeadZone();

    // Each stores (clamped to its range) and applies at once; not flushed.
    static void SetMusicVolume(float volume);
    static void SetEffectsVolume(float volume);
    static void SetFullscreen(bool on);
    static void SetCameraShake(bool on);
    static void SetGhostRun(bool on);
    static void SetTouchDeadZone(float fraction);

    // Applies every stored setting to what is running now: the mixer, the window, the live
    // controls and touch area.
    static void ApplyAll();
};

class GameSettingsApplier final : public Component {
    FOLIO_TYPE(GameSettingsApplier)
public:
    void Start() override;
};

}  // namespace folio
