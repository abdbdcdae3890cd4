/*
 * Hands fades to the installed fader, or returns an empty routine so callers can still await.
 */
#include "foundation/ScreenFade.h"

namespace folio {

namespace {
Routine Nothing() { co_return; }
}  // namespace

Routine ScreenFade::Out(Type type) { return Current().fadeOut ? Current().fadeOut(type) : Nothing(); }

Routine ScreenFade::In() { return Current().fadeIn ? Current().fadeIn() : Nothing(); }

}  // namespace folio
