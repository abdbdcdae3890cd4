// Juno's side of crates: finding, pushing and pulling them.

#include "player/PlayerCharacterBase.h"

namespace folio {

// Crates arrive with their own feature; until then these steps leave the figure as it is.
void PlayerCharacterBase::CheckForPushing() {}
void PlayerCharacterBase::CheckForPulling() {}
void PlayerCharacterBase::MovePushable() {}
void PlayerCharacterBase::StartPushing() {}

}  // namespace folio
