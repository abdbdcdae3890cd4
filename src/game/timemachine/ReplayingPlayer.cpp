/*
 * Gives the clone the live player's tuning as it wakes, registers it as the current instance, and
 * asks the time machine to stop when it bumps into something on the player's layer.
 */
#include "timemachine/ReplayingPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "player/PlayerCharacter.h"
#include "timemachine/TimeMachine.h"

namespace folio {

Ref<ReplayingPlayer> ReplayingPlayer::s_Instance;

FOLIO_REGISTER(ReplayingPlayer) { type.Base<PlayerCharacterBase>(); }

// Called from Awake alone, so tuning changed on the live player afterwards does not reach this
// body. With no live player the fields keep the values they already have.
void ReplayingPlayer::CopyTuning() {
    const PlayerCharacter* live = PlayerCharacter::PlayerInstance();
    if (!live) return;
    hurtJumpAngle = live->hurtJumpAngle;
    hurtJumpSpeed = live->hurtJumpSpeed;
    flickeringDuration = live->flickeringDuration;
    maxSpeed = live->maxSpeed;
    groundAcceleration = live->groundAcceleration;
    groundDeceleration = live->groundDeceleration;
    pushingSpeedProportion = live->pushingSpeedProportion;
    airborneAccelProportion = live->airborneAccelProportion;
    airborneDecelProportion = live->airborneDecelProportion;
    gravity = live->gravity;
    jumpSpeed = live->jumpSpeed;
    jumpAbortSpeedReduction = live->jumpAbortSpeedReduction;
    spriteOriginallyFacesLeft = live->spriteOriginallyFacesLeft;
    bulletSpeed = live->bulletSpeed;
}

void ReplayingPlayer::Awake() {
    // Before BaseAwake, so that anything the base derives from these fields starts from the live
    // values.
    CopyTuning();
    s_Instance = this;
    BaseAwake();
    playerLayer = Layers::NameToLayer("Player");
}

void ReplayingPlayer::OnDestroy() {
    // An older clone destroyed after a newer one has woken must leave the newer one registered.
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void ReplayingPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    // The base handles the contact first, since the Stop below can request this object's
    // destruction.
    PlayerCharacterBase::OnCollisionEnter2D(collision);
    const GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
    if (other && other->layer() == playerLayer)
        if (TimeMachine* machine = TimeMachine::Instance()) machine->Stop();
}

}  // namespace folio
