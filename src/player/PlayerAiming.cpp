// Juno's side of the portal gun: aiming and firing.

#include "player/PlayerCharacterBase.h"

namespace folio {

// Firing arrives with the portal gun; until then this step of the state callbacks does nothing.
void PlayerCharacterBase::Fire() {}

}  // namespace folio
