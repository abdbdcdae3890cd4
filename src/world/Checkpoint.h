#pragma once
// A trigger area that Juno notes as her last checkpoint when she passes it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Checkpoint final : public Component {
    FOLIO_TYPE(Checkpoint)
public:
    bool respawnFacingLeft = false;

    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace folio
