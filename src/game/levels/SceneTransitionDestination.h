#pragma once
// An arrival point in a scene: a transition that names this point's tag puts its travelling
// object (normally Juno) here and fires OnReachDestination.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace folio {

enum class DestinationTag { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6 };

// "A".."G".
std::string DestinationTagName(DestinationTag tag);

class SceneTransitionDestination final : public Component {
    FOLIO_TYPE(SceneTransitionDestination)
public:
    DestinationTag destinationTag = DestinationTag::A;
    Ref<GameObject> transitioningObject;
    Event<> OnReachDestination;
};

}  // namespace folio
