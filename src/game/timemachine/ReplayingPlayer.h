#pragma once
// The replay clone: a full player body (PlayerCharacterBase) that reads the time machine's
// recorder instead of the live controls. It runs, jumps, pushes crates and fires portals as the
// user did, and moves exactly like the live player: as it wakes it takes her tuning, whatever its
// template says. It has no aiming beam, no pause handling and no camera follow. Touching the live
// player ends the time travel (TimeMachine::Stop); a portal it touches ends it too (the portal
// tells the two figures apart, as only the live player passes).

#include "player/PlayerCharacterBase.h"

namespace folio {

class ReplayingPlayer final : public PlayerCharacterBase {
    FOLIO_TYPE(ReplayingPlayer)
public:
    // The clone woken last, or null.
    static ReplayingPlayer* Instance() { return s_Instance.get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    // The live player's movement, hurt and firing tuning, copied into this body.
    void CopyTuning();

    static Ref<ReplayingPlayer> s_Instance;
};

}  // namespace folio
