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

    // -- What a passage asks of the object. The defaults are any object's; the controlled
    //    player's body gives its own answers (player/PlayerCharacter.h). --
    // True for the controlled player: her passage bands her speed, sets her down clear of the
    // exit, turns her and sets off gravity and time travel.
    virtual bool PassesAsPlayer() const { return false; }
    // Her move in units per second, as the passage reads and replaces it.
    virtual Vector2 PassageMove() const { return Vector2::zero(); }
    virtual void SetPassageMove(Vector2 move) { (void)move; }
    // Out of a side wall she faces the way the wall looks.
    virtual void FacePassageExit(bool faceLeft) { (void)faceLeft; }
    // Puts the object at `position` (world) at once, rotation kept.
    virtual void PlaceAfterPassage(Vector3 position);
    // How fast portal bullets fly on out of an exit, units per second: the controlled player's
    // gun's. 0 when this is not the controlled player.
    virtual float PassageBulletSpeed() const { return 0; }

    // The controlled player's body (the one that PassesAsPlayer), while there is one.
    static Portable* ControlledPlayer() { return s_ControlledPlayer.get(); }

protected:
    // Called by the controlled player's body as it wakes and as it goes.
    static void SetControlledPlayer(Portable* body) { s_ControlledPlayer = body; }

    // The set-up before the first frame; derived classes that override Start call it.
    void PortableSetup();

private:
    static inline Ref<Portable> s_ControlledPlayer;
};

}  // namespace folio
