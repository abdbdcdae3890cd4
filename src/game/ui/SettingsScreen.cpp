/*
 * Turns the screen's button presses into changed settings and redraws its labels from the values
 * in force. Each step or switch first ends a waiting rebind, then sets its value, saves and
 * refreshes. A rebind spans frames: Rebind stores the action in m_capturing, Update polls the
 * chosen device until a press is accepted or Escape goes down, and StopCapture restores navigation
 * and labels.
 */
#include "ui/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScreen.h"
#include "engine/ui/Text.h"
#include "ui/GameSettings.h"

#include <cmath>

namespace folio {

FOLIO_REGISTER(SettingsScreen) {
    type.Field("musicValue", &SettingsScreen::musicValue);
    type.Field("effectsValue", &SettingsScreen::effectsValue);
    type.Field("deadZoneValue", &SettingsScreen::deadZoneValue);
    type.Field("fullscreenValue", &SettingsScreen::fullscreenValue);
    type.Field("cameraShakeValue", &SettingsScreen::cameraShakeValue);
    type.Field("ghostRunValue", &SettingsScreen::ghostRunValue);
    type.Field("messageText", &SettingsScreen::messageText);
    type.Field("bindingsRoot", &SettingsScreen::bindingsRoot);
    type.Field("focus", &SettingsScreen::focus);
    type.Field("backButton", &SettingsScreen::backButton);
    type.Operation("MusicDown", &SettingsScreen::MusicDown);
    type.Operation("MusicUp", &SettingsScreen::MusicUp);
    type.Operation("EffectsDown", &SettingsScreen::EffectsDown);
    type.Operation("EffectsUp", &SettingsScreen::EffectsUp);
    type.Operation("DeadZoneDown", &SettingsScreen::DeadZoneDown);
    type.Operation("DeadZoneUp", &SettingsScreen::DeadZoneUp);
    type.Operation("ToggleFullscreen", &SettingsScreen::ToggleFullscreen);
    type.Operation("ToggleCameraShake", &SettingsScreen::ToggleCameraShake);
    type.Operation("ToggleGhostRun", &SettingsScreen::ToggleGhostRun);
    type.Operation("Rebind", &SettingsScreen::Rebind);
}

namespace {

// Rounded, not cut off: a product of 69.99 reads as 70%, not 69%.
std::string Percent(float fraction) { return std::to_string(static_cast<int>(std::lround(fraction * 100))) + "%"; }
// Whole steps, so that ten presses up and ten down come back to the same value.
float Stepped(float value, float step, int direction) {
    // With a step of 0.1, 0.3 counts as 3 steps and goes up to 0.4; a value between steps, such as
    // 0.33, snaps to the same 0.4. No limits are applied here.
    return static_cast<float>(std::lround(value / step) + direction) * step;
}
void Show(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void SettingsScreen::Start() { Refresh(); }

void SettingsScreen::Changed() {
    PlayerPrefs::Save();
    Refresh();
}

void SettingsScreen::StepMusic(int direction) {
    StopCapture();
    GameSettings::SetMusicVolume(Stepped(GameSettings::MusicVolume(), k_VolumeStep, direction));
    Changed();
}
void SettingsScreen::StepEffects(int direction) {
    StopCapture();
    GameSettings::SetEffectsVolume(Stepped(GameSettings::EffectsVolume(), k_VolumeStep, direction));
    Changed();
}
void SettingsScreen::StepDeadZone(int direction) {
    StopCapture();
    GameSettings::SetTouchDeadZone(Stepped(GameSettings::TouchDeadZone(), k_DeadZoneStep, direction));
    Changed();
}
void SettingsScreen::ToggleFullscreen() {
    StopCapture();
    // Flips the state the screen is in now, not a remembered setting.
    GameSettings::SetFullscreen(!Screen::fullScreen());
    Changed();
}
void SettingsScreen::ToggleCameraShake() {
    StopCapture();
    GameSettings::SetCameraShake(!GameSettings::CameraShake());
    Changed();
}
void SettingsScreen::ToggleGhostRun() {
    StopCapture();
    GameSettings::SetGhostRun(!GameSettings::GhostRun());
    Changed();
}

void SettingsScreen::Rebind(std::string which) {
    // Ends an earlier wait first: its refresh puts the old binding back on that label before the
    // new prompt is written.
    StopCapture();
    const auto colon = which.find(':');
    // "Pad:ACTION" looks up ACTION for the controller; with any prefix other than "Pad" the
    // keyboard is meant. Without a colon, or with an unknown action, nothing starts.
    const BindingAction* action = colon == std::string::npos ? nullptr : KeyBindings::Find(which.substr(colon + 1));
    if (!action) return;
    const BindingDevice device = which.substr(0, colon) == "Pad" ? BindingDevice::Controller : BindingDevice::Keyboard;
    // An action with no default pad button cannot be given one here.
    if (device == BindingDevice::Controller && action->defaultButton == XboxControllerButtons::None) return;
    m_capturing = action;
    m_device = device;
    // The press that chose the binding (Return, pad A) is not its new key.
    m_captureFrame = Time::frameCount();
    // Navigation is off while waiting, so the key pressed for the binding does not also move the
    // focus or press a button. StopCapture turns it on again.
    if (focus) focus->SetEnabled(false);
    if (Text* label = BindingLabel(*action, device))
        label->text = device == BindingDevice::Keyboard ? "Press a key" : "Press a button";
    Show(messageText, "Escape leaves it as it was");
}

void SettingsScreen::StopCapture() {
    // The other buttons call this on every press; with no wait in progress, focus and labels are
    // left alone.
    if (!m_capturing) return;
    m_capturing = nullptr;
    if (focus) focus->SetEnabled(true);
    // Replaces the prompt with the binding now in force, whether new or unchanged.
    Refresh();
}

void SettingsScreen::Update() {
    if (!m_capturing) {
        if ((Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::B)) && backButton)
            backButton->Click();
        return;
    }
    // A rebind begun in frame 100 is first polled in frame 101.
    if (Time::frameCount() == m_captureFrame) return;
    // Tested before the scan below, so Escape gives up the wait for either device and is never
    // offered as a new key.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        StopCapture();
        Show(messageText, "");
        return;
    }
    std::optional<KeyBindings::Refusal> refused;
    bool pressed = false;
    if (m_device == BindingDevice::Keyboard) {
        // The first key found ends the scan, so of two keys going down in the same frame the one
        // with the lower code is tried.
        for (int k = 1; k < static_cast<int>(KeyCode::Count) && !pressed; ++k)
            if (Input::GetKeyDown(static_cast<KeyCode>(k))) {
                pressed = true;
                refused = KeyBindings::BindKey(*m_capturing, static_cast<KeyCode>(k));
            }
    } else {
        for (int b = 0; b < static_cast<int>(PadButton::Count) && !pressed; ++b) {
            const auto pad = static_cast<PadButton>(b);
            if (!Input::GetPadButtonDown(pad)) continue;
            // The d-pad is no binding: it stays for the menus.
            if (pad >= PadButton::DpadUp) continue;
            pressed = true;
            refused = KeyBindings::BindButton(*m_capturing, KeyBindings::FromPad(pad));
        }
    }
    if (!pressed) return;
    // m_capturing stays set after a refusal, so the next press is tried for the same action;
    // nothing has been saved.
    if (refused) {
        Show(messageText, refused->message);
        return;
    }
    // Only an accepted binding gets this far.
    PlayerPrefs::Save();
    StopCapture();
    Show(messageText, "");
}

Text* SettingsScreen::BindingLabel(const BindingAction& action, BindingDevice device) const {
    if (!bindingsRoot) return nullptr;
    // The path follows the layout under bindingsRoot, for instance "ACTION/Key/Label", so renaming
    // a child there disconnects its label. Callers skip a null result.
    const Transform* label = bindingsRoot->transform()->Find(
        std::string(action.name) + (device == BindingDevice::Keyboard ? "/Key/Label" : "/Pad/Label"));
    return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

void SettingsScreen::Refresh() {
    Show(musicValue, Percent(GameSettings::MusicVolume()));
    Show(effectsValue, Percent(GameSettings::EffectsVolume()));
    Show(deadZoneValue, Percent(GameSettings::TouchDeadZone()));
    Show(fullscreenValue, Screen::fullScreen() ? "On" : "Off");
    Show(cameraShakeValue, GameSettings::CameraShake() ? "On" : "Off");
    Show(ghostRunValue, GameSettings::GhostRun() ? "On" : "Off");
    // Goes over every action on both devices, so this also clears a prompt left on a label.
    for (const BindingAction& action : KeyBindings::Actions())
        for (const BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Controller})
            if (Text* label = BindingLabel(action, device)) label->text = KeyBindings::Describe(action, device);
}

}  // namespace folio
