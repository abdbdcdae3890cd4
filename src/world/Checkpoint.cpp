/*
 * Hands itself to the player that enters its trigger and ignores anything else.
 */
#include "world/Checkpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerCharacter.h"

namespace folio {

FOLIO_REGISTER(Checkpoint) {
    type.Field("respawnFacingLeft", &Checkpoint::respawnFacingLeft);
}

void Checkpoint::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    PlayerCharacter* player = other->GetComponent<PlayerCharacter>();
    // The player component may sit on the body's object instead of the collider's own, so the body
    // is tried second.
    if (!player && other->attachedRigidbody()) player = other->attachedRigidbody()->GetComponent<PlayerCharacter>();
    if (player) player->SetChekpoint(this);
}

}  // namespace folio
