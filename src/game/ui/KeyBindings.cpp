/*
 * Turns stored names into keys and pad buttons and checks new choices before storing them. A fixed
 * table gives each action its name, label and defaults; Key and Button look in the preferences on
 * each call and fall back to that default, so there is no cached copy to keep in step. BindKey and
 * BindButton compare against these effective bindings, store the choice and push that one action
 * into the live PlayerInput, while Apply pushes the whole table. FromPad turns a raw pad button
 * into the value BindButton takes.
 */
#include "ui/KeyBindings.h"

#include "engine/core/Preferences.h"
#include "input/ControllerNames.h"
#include "input/PlayerInput.h"

#include <array>

namespace folio {

namespace {

// clang-format off
constexpr std::array<BindingAction, 8> k_Actions{{
    {"MoveLeft", "Move left", KeyCode::A, XboxControllerButtons::None},
    {"MoveRight", "Move right", KeyCode::D, XboxControllerButtons::None},
    {"LookUp", "Look up", KeyCode::W, XboxControllerButtons::None},
    {"Crouch", "Crouch", KeyCode::S, XboxControllerButtons::None},
    {"Jump", "Jump", KeyCode::Space, XboxControllerButtons::A},
    {"Interact", "Interact", KeyCode::E, XboxControllerButtons::Y},
    {"FireMain", "Main portal", KeyCode::Mouse0, XboxControllerButtons::LeftBumper},
    {"FireSecondary", "Second portal", KeyCode::Mouse1, XboxControllerButtons::RightBumper},
}};
// clang-format on

constexpr std::array<std::pair<PadButton, XboxControllerButtons>, 10> k_Pad{{
    {PadButton::A, XboxControllerButtons::A},
    {PadButton::B, XboxControllerButtons::B},
    {PadButton::X, XboxControllerButtons::X},
    {PadButton::Y, XboxControllerButtons::Y},
    {PadButton::LeftStick, XboxControllerButtons::Leftstick},
    {PadButton::RightStick, XboxControllerButtons::Rightstick},
    {PadButton::Back, XboxControllerButtons::View},
    {PadButton::LeftBumper, XboxControllerButtons::LeftBumper},
    {PadButton::RightBumper, XboxControllerButtons::RightBumper},
    // Menu pauses, as Escape does on the keyboard: no action takes it.
    {PadButton::Menu, XboxControllerButtons::None},
}};

// Tested when binding and again when reading, so a reserved key written into the preferences by
// other means is ignored too. None counts as reserved, which keeps an action from being bound to
// no key.
bool Reserved(KeyCode key) {
    return key == KeyCode::None || key == KeyCode::Escape || key == KeyCode::F1 || key == KeyCode::F2 ||
           key == KeyCode::F11 || key == KeyCode::F12;
}

// Stored choices hang on the action's name: renaming Jump in the table would orphan a player's
// KeyJump and PadJump.
std::string KeyPref(const BindingAction& a) { return std::string("Key") + a.name; }
std::string PadPref(const BindingAction& a) { return std::string("Pad") + a.name; }

// Finds only buttons listed in k_Pad, by the exact text ControllerButtonName gives. An empty or
// unknown name yields None, which Button takes as no stored choice.
XboxControllerButtons ButtonFromName(std::string_view name) {
    for (const auto& [pad, button] : k_Pad)
        if (button != XboxControllerButtons::None && ControllerButtonName(button) == name) return button;
    return XboxControllerButtons::None;
}

// The four movement actions set one end of an axis and leave the pad button unused; the other four
// set both parts of an InputButton. An action added to the table needs its name here as well, or
// its binding is stored without reaching PlayerInput.
void ApplyOne(PlayerInput& input, const BindingAction& a) {
    const std::string_view name = a.name;
    const KeyCode key = KeyBindings::Key(a);
    const XboxControllerButtons button = KeyBindings::Button(a);
    if (name == "MoveLeft") input.Horizontal.negative = key;
    else if (name == "MoveRight") input.Horizontal.positive = key;
    else if (name == "LookUp") input.Vertical.positive = key;
    else if (name == "Crouch") input.Vertical.negative = key;
    InputButton* target = name == "Jump"            ? &input.Jump
                          : name == "Interact"      ? &input.Interact
                          : name == "FireMain"      ? &input.FireMain
                          : name == "FireSecondary" ? &input.FireSecondary
                                                    : nullptr;
    if (target) {
        target->key = key;
        target->controllerButton = button;
    }
}

}  // namespace

std::span<const BindingAction> KeyBindings::Actions() { return k_Actions; }

// The match is case-sensitive and an unknown name gives null. The pointer leads into the static
// table, so it stays valid and suits the address comparison in the bind calls.
const BindingAction* KeyBindings::Find(std::string_view action) {
    for (const BindingAction& a : k_Actions)
        if (action == a.name) return &a;
    return nullptr;
}

KeyCode KeyBindings::Key(const BindingAction& action) {
    const std::string stored = PlayerPrefs::GetString(KeyPref(action));
    const KeyCode key = KeyCodeFromName(stored);
    // A stored name that gives no key or a reserved one counts for nothing: Jump stored as Escape
    // still reads as Space.
    return key == KeyCode::None || Reserved(key) ? action.defaultKey : key;
}

XboxControllerButtons KeyBindings::Button(const BindingAction& action) {
    // An action without a default button takes no button at all, whatever the preferences hold.
    if (action.defaultButton == XboxControllerButtons::None) return XboxControllerButtons::None;
    const XboxControllerButtons button = ButtonFromName(PlayerPrefs::GetString(PadPref(action)));
    return button == XboxControllerButtons::None ? action.defaultButton : button;
}

std::string KeyBindings::Describe(const BindingAction& action, BindingDevice device) {
    if (device == BindingDevice::Keyboard) {
        switch (const KeyCode key = Key(action)) {
            case KeyCode::Mouse0: return "Left click";
            case KeyCode::Mouse1: return "Right click";
            case KeyCode::Mouse2: return "Middle click";
            default: return KeyCodeName(key);
        }
    }
    const XboxControllerButtons button = Button(action);
    return button == XboxControllerButtons::None ? "Left stick" : std::string(ControllerButtonName(button));
}

std::optional<KeyBindings::Refusal> KeyBindings::BindKey(const BindingAction& action, KeyCode key) {
    if (Reserved(key)) return Refusal{std::string(KeyCodeName(key)) + " is kept for the game's own use"};
    // The action itself is skipped by address, so choosing its present key again succeeds; the
    // caller must pass the table's own entry, not a copy. Defaults count as taken: with nothing
    // stored, D is refused for Jump because MoveRight holds it. Swapping two actions' keys
    // therefore needs a spare key in between.
    for (const BindingAction& other : k_Actions)
        if (&other != &action && Key(other) == key)
            return Refusal{std::string(KeyCodeName(key)) + " is already used for " + other.label};
    PlayerPrefs::SetString(KeyPref(action), KeyCodeName(key));
    if (PlayerInput* input = PlayerInput::Instance()) ApplyOne(*input, action);
    return std::nullopt;
}

std::optional<KeyBindings::Refusal> KeyBindings::BindButton(const BindingAction& action, XboxControllerButtons button) {
    if (action.defaultButton == XboxControllerButtons::None) return Refusal{"This moves with the left stick"};
    // FromPad gives None for the Menu button, hence this message.
    if (button == XboxControllerButtons::None) return Refusal{"Menu is kept for pausing"};
    for (const BindingAction& other : k_Actions)
        if (&other != &action && Button(other) == button)
            return Refusal{std::string(ControllerButtonName(button)) + " is already used for " + other.label};
    PlayerPrefs::SetString(PadPref(action), std::string(ControllerButtonName(button)));
    if (PlayerInput* input = PlayerInput::Instance()) ApplyOne(*input, action);
    return std::nullopt;
}

// Actions with no stored choice are written too, so calling this after bindings were removed from
// the preferences brings the defaults back.
void KeyBindings::Apply(PlayerInput& input) {
    for (const BindingAction& a : k_Actions) ApplyOne(input, a);
}

XboxControllerButtons KeyBindings::FromPad(PadButton button) {
    for (const auto& [pad, bound] : k_Pad)
        if (pad == button) return bound;
    // A button absent from k_Pad ends up like Menu: BindButton refuses it.
    return XboxControllerButtons::None;
}

}  // namespace folio
