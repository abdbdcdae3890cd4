#pragma once
// The player's controls as the game below the input layer sees them: released while something
// moves her behind a fade (a teleport) and given back after. The input layer's PlayerInput
// installs them when the program starts; without it, both do nothing.

namespace folio {

struct PlayerControls {
    // Stops reading the controls; with `resetValues` they also let go.
    static void Release(bool resetValues) {
        if (release) release(resetValues);
    }
    static void Gain() {
        if (gain) gain();
    }

    static inline void (*release)(bool resetValues) = nullptr;
    static inline void (*gain)() = nullptr;
};

}  // namespace folio
