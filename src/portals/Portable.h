#pragma once
// Base of everything that can pass through a portal: Juno's body, crates and portal bullets.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Portable : public Component {
    FOLIO_TYPE(Portable)
public:
    enum class ExitPortal { None = 0, Main = 1, Secondary = 2 };

    // Set only on the player, from entering a portal until leaving the exit area of the portal
    // it came out of.
    bool isInPortalTransition = false;
    // Set on the player by a transit; cleared by the player on its next contact.
    bool isJustTeleported = false;
    // The portal the object last came out of, or was told to ignore.
    ExitPortal exitPortal = ExitPortal::None;
    // Local scale taken before the first frame.
    Vector3 initialScale = Vector3::one();

    void Start() override;

    // A quarter of the initial size, so a blocking object clears a portal's exit.
    void Shrink();
    // Back to full size over two frames: half size after one frame, full after the next.
    void DelayedExpand();

    // The growth of DelayedExpand as a routine, for a component that runs it on itself (an
    // exit checker grows what it shrank). Ends early if this object is destroyed meanwhile.
    Routine ExpandRoutine();

protected:
    // The set-up before the first frame; derived classes that override Start call it.
    void PortableSetup();
};

}  // namespace folio
