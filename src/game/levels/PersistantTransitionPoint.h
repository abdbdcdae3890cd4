#pragma once
// Points the start screen's play exit (the TransitionPoint on the same object) at the page to
// continue with: the stored continue point, or defaultLevel when none is stored. An empty
// defaultLevel means the first page of the page plan, so pages put in front of the plan need no
// change to the start screen.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace folio {

class PersistantTransitionPoint final : public Component {
    FOLIO_TYPE(PersistantTransitionPoint)
public:
    std::string defaultLevel;

    // The first page of the page plan, or "" when the plan has none.
    static std::string FirstPage();
    // The stored continue point, or "" when none is stored or it names the start or the end
    // screen (a save from before those were kept out of it).
    static std::string StoredContinuePoint();

    void Start() override;
};

}  // namespace folio
