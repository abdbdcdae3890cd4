#pragma once
// What the keyboard and a controller ask of a menu in one frame: a step in a direction (arrow
// keys, d-pad, left stick), a step through the order (Tab, Shift+Tab), a press (Return, Space,
// pad A) or a step back (Escape, pad B). A direction held repeats: once when pushed, again after
// k_RepeatDelay, then every k_RepeatInterval, in real seconds, so that it works while the game
// is paused (time scale 0).

#include "engine/core/Math.h"

namespace folio {

struct NavigationCommand {
    Vector2 move;   // (±1, 0), (0, ±1) or zero; screen axes, up positive
    int cycle = 0;  // +1 next, -1 previous, 0 none
    bool submit = false;
    bool back = false;
};

class NavigationInput {
public:
    static constexpr float k_RepeatDelay = 0.4f;      // seconds
    static constexpr float k_RepeatInterval = 0.12f;  // seconds
    // Deflection of the left stick (after its dead zone) that counts as a push.
    static constexpr float k_StickThreshold = 0.5f;

    // Reads this frame's device state; `dt` is the frame's real (unscaled) time in seconds.
    NavigationCommand Read(float dt);

private:
    static Vector2 HeldDirection();
    Vector2 Repeat(Vector2 held, float dt);

    Vector2 m_held;
    float m_untilRepeat = 0;
};

}  // namespace folio
