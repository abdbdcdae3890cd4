#pragma once
// The player's own key and pad-button bindings, kept in the preferences ("Key" + action and
// "Pad" + action, the key's or button's name as a string) and laid onto the live PlayerInput.
// Actions without a stored binding keep the defaults below, which are PlayerInput's own.
//
// One key, or one pad button, serves one action at most: Bind refuses a key another action of
// the same device already uses, and keys the game keeps for itself (Escape, which pauses and
// goes back; F1, F2, F11, F12) are refused as well.

#include "engine/core/Input.h"
#include "input/InputTypes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace folio {

class PlayerInput;

enum class BindingDevice { Keyboard, Controller };

struct BindingAction {
    const char* name;   // store-key suffix and the name bindings use: "Jump"
    const char* label;  // shown to the player: "Jump"
    KeyCode defaultKey;
    XboxControllerButtons defaultButton;  // None: no pad binding (movement is on the stick)
};

class KeyBindings {
public:
    static std::span<const BindingAction> Actions();
    static const BindingAction* Find(std::string_view action);

    static KeyCode Key(const BindingAction& action);
    static XboxControllerButtons Button(const BindingAction& action);
    // The binding as the player reads it: "Space", "A", "Left Bumper".
    static std::string Describe(const BindingAction& action, BindingDevice device);

    struct Refusal {
        std::string message;  // "K is already used for Interact"
    };
    // Stores the binding (not flushed) unless it collides; applies it to the live PlayerInput.
    static std::optional<Refusal> BindKey(const BindingAction& action, KeyCode key);
    static std::optional<Refusal> BindButton(const BindingAction& action, XboxControllerButtons button);

    // Lays the stored bindings onto `input`.
    static void Apply(PlayerInput& input);

    // The pad's buttons as the bindings name them; None for one that no action may take.
    static XboxControllerButtons FromPad(PadButton button);
};

}  // namespace folio
