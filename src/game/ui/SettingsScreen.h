#pragma once
// The settings screen: steps for the music's and the effects' volumes and the touch joystick's
// dead zone, switches for full screen, camera shake and the ghost run, and a key and a pad
// button per action. Every change is stored and flushed and applies at once (GameSettings,
// KeyBindings).
//
// Rebinding: a binding's button shows the current key; pressed, it asks for a new one and the
// screen's keyboard and pad navigation pauses until a key (or pad button) goes down. One that
// another action uses, or that the game keeps, is refused with a message and the screen waits
// on; Escape gives up, and so does pressing any other button of the screen.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "ui/KeyBindings.h"

#include <string>

namespace folio {

class Button;
class Text;
class FocusScreen;

class SettingsScreen final : public Component {
    FOLIO_TYPE(SettingsScreen)
public:
    static constexpr float k_VolumeStep = 0.1f;
    static constexpr float k_DeadZoneStep = 0.05f;

    Ref<Text> musicValue, effectsValue, deadZoneValue;
    Ref<Text> fullscreenValue, cameraShakeValue, ghostRunValue;
    Ref<Text> messageText;
    // Holds one child per action (named like it), each with "Key" and "Pad" buttons whose
    // "Label" shows the binding.
    Ref<GameObject> bindingsRoot;
    Ref<FocusScreen> focus;
    // Escape and pad B click it, except while a binding waits for its key.
    Ref<Button> backButton;

    void MusicDown() { StepMusic(-1); }
    void MusicUp() { StepMusic(1); }
    void EffectsDown() { StepEffects(-1); }
    void EffectsUp() { StepEffects(1); }
    void DeadZoneDown() { StepDeadZone(-1); }
    void DeadZoneUp() { StepDeadZone(1); }
    void ToggleFullscreen();
    void ToggleCameraShake();
    void ToggleGhostRun();
    // "Key:ACTION" or "Pad:ACTION": waits for the key or pad button to bind.
    void Rebind(std::string which);

    // The action waiting for its new binding, or null.
    const BindingAction* capturing() const { return m_capturing; }

    void Start() override;
    void Update() override;

private:
    void StepMusic(int direction);
    void StepEffects(int direction);
    void StepDeadZone(int direction);
    void Changed();
    void StopCapture();
    void Refresh();
    Text* BindingLabel(const BindingAction& action, BindingDevice device) const;

    const BindingAction* m_capturing = nullptr;
    BindingDevice m_device = BindingDevice::Keyboard;
    long long m_captureFrame = -1;
};

}  // namespace folio
