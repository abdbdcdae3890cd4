#pragma once
// A trigger area that Juno notes as her last checkpoint when she passes it. Whatever takes
// checkpoints (the player's body) implements CheckpointTaker, so the world need not know it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Checkpoint;

class CheckpointTaker {
public:
    virtual void SetChekpoint(Checkpoint* checkpoint) = 0;

protected:
    ~CheckpointTaker() = default;
};

class Checkpoint final : public Component {
    FOLIO_TYPE(Checkpoint)
public:
    bool respawnFacingLeft = false;

    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace folio
