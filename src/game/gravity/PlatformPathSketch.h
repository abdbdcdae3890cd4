#pragma once
// Pencils a moving platform's path onto the page, so the player sees where a plank will go before
// it gets there: a faint line through the nodes (closed for a LOOP platform) and a short tick
// across the path at each node. The marks are drawn before the first frame on an object of their
// own ("<platform>Path", which stays put as the plank moves) and turn with the page when gravity
// flips.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class PlatformPathSketch final : public Component {
    FOLIO_TYPE(PlatformPathSketch)
public:
    float width = 0.1f;        // units
    float tickLength = 0.45f;  // units
    Color color{0.35f, 0.34f, 0.32f, 0.55f};

    void Start() override;
};

}  // namespace folio
