/*
 * Exposes an arrival point's fields by name for reflection and turns its tag into a letter.
 */
#include "levels/SceneTransitionDestination.h"

#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(SceneTransitionDestination) {
    type.Field("destinationTag", &SceneTransitionDestination::destinationTag);
    type.Field("transitioningObject", &SceneTransitionDestination::transitioningObject);
    type.Field("OnReachDestination", &SceneTransitionDestination::OnReachDestination);
}

std::string DestinationTagName(DestinationTag tag) {
    // Relies on the tags counting up from 0: C is 2, and 'A' + 2 gives "C".
    return std::string(1, static_cast<char>('A' + static_cast<int>(tag)));
}

}  // namespace folio
