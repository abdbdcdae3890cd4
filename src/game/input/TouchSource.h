#pragma once
// What touch mode reads from the on-screen touch controls: the floating joystick, its upward
// stroke as a jump, the resolved single and double taps and where the last tap landed. The
// touch-area component implements this and registers itself while it exists; the input readers
// reach it through Active().

#include "engine/core/Math.h"

namespace folio {

class TouchSource {
public:
    TouchSource() = default;
    virtual ~TouchSource();
    TouchSource(const TouchSource&) = delete;
    TouchSource& operator=(const TouchSource&) = delete;

    // The joystick vector, each part in -1..1 (up and right positive).
    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
    // True once per upward stroke of the joystick; the call consumes it.
    virtual bool GetJumpDown() = 0;
    // The joystick is held upward.
    virtual bool GetJumpHeld() = 0;
    // A single tap, respectively a double tap, was resolved since the last call; the call
    // clears it, so a tap stays pending until someone asks.
    virtual bool GetMainFireStatus() = 0;
    virtual bool GetSecondaryFireStatus() = 0;
    // World position (units) of the last resolved tap.
    virtual Vector3 GetPosition() const = 0;

    // The one source touch mode reads; a later registration replaces an earlier one. A source
    // that is an engine object drops out by itself when it is destroyed; any other must
    // unregister before it goes (the destructor does).
    static void Register(TouchSource& source);
    // Only the registered source is removed; unregistering another does nothing.
    static void Unregister(TouchSource& source);
    // The registered source, or null.
    static TouchSource* Current();
    // The registered source, or an idle one (joystick centred, nothing pressed, no tap) while the
    // scene has none; that case logs an error once until a source registers again.
    static TouchSource& Active();
};

}  // namespace folio
