/*
 * Passes this checkpoint to the first CheckpointTaker found on whatever enters its trigger.
 */
#include "world/Checkpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace folio {

FOLIO_REGISTER(Checkpoint) { type.Field("respawnFacingLeft", &Checkpoint::respawnFacingLeft); }

namespace {
CheckpointTaker* TakerOn(const GameObject* go) {
    if (!go) return nullptr;
    // The cast finds the interface on any component, so the taker's concrete class need not be
    // known here.
    for (const auto& c : go->components())
        if (auto* taker = dynamic_cast<CheckpointTaker*>(c.get())) return taker;
    return nullptr;
}
}  // namespace

void Checkpoint::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    CheckpointTaker* taker = TakerOn(other->gameObject());
    // The collider may sit on a different object from its rigidbody, so the body's object is
    // searched second.
    if (!taker && other->attachedRigidbody()) taker = TakerOn(other->attachedRigidbody()->gameObject());
    if (taker) taker->SetChekpoint(this);
}

}  // namespace folio
