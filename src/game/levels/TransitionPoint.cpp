/*
 * Turns a visit, a key press or a call into a move out of the scene or across it. The trigger
 * callbacks feed Visit, which lets one arrival per stay through to Arrive; that opens the overlay
 * or goes on to TransitionInternal, which teleports or hands this exit to SceneController. Update,
 * Transition and TransitionContinue reach TransitionInternal as well, each for a single
 * TransitionWhen value. They share m_TransitioningObjectPresent, which an arrival sets and leaving
 * clears.
 */
#include "levels/TransitionPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/CharacterController2D.h"
#include "foundation/ObjectTeleporter.h"
#include "foundation/ScreenFade.h"
#include "input/PlayerInput.h"
#include "levels/InventoryController.h"
#include "levels/SceneController.h"
#include "levels/SceneTransitionDestination.h"
#include "player/PlayerCharacter.h"

namespace folio {

FOLIO_REGISTER(TransitionPoint) {
    type.Field("transitioningObject", &TransitionPoint::transitioningObject);
    type.Field("transitioningObjectLayer", &TransitionPoint::transitioningObjectLayer);
    type.Field("transitionType", &TransitionPoint::transitionType);
    type.Field("newSceneName", &TransitionPoint::newSceneName);
    type.Field("sceneLoadMode", &TransitionPoint::sceneLoadMode);
    type.Field("transitionDestinationTag", &TransitionPoint::transitionDestinationTag);
    type.Field("destinationTransform", &TransitionPoint::destinationTransform);
    type.Field("transitionWhen", &TransitionPoint::transitionWhen);
    type.Field("resetInputValuesOnTransition", &TransitionPoint::resetInputValuesOnTransition);
    type.Field("levelPassSceneName", &TransitionPoint::levelPassSceneName);
    type.Field("requiresInventoryCheck", &TransitionPoint::requiresInventoryCheck);
    type.Field("inventoryController", &TransitionPoint::inventoryController);
    type.Field("inventoryCheck", &TransitionPoint::inventoryCheck);
    type.Field("m_TransitioningObjectPresent", &TransitionPoint::m_TransitioningObjectPresent);
    type.Operation("Transition", &TransitionPoint::Transition);
    type.Operation("TeleportToDestination", &TransitionPoint::TeleportToDestination);
    type.Operation("TransitionContinue", &TransitionPoint::TransitionContinue);
}

bool TransitionPoint::Idle() { return !ScreenFade::IsFading() && !SceneController::Transitioning(); }

// Either test is enough. With no transitioningObject set, the layer mask alone decides.
bool TransitionPoint::Matches(const GameObject& go) const {
    return transitioningObject.get() == &go || transitioningObjectLayer.Contains(go.layer());
}

void TransitionPoint::Start() {
    // Nobody has to walk into an exit that is called from outside; without this, Transition would
    // refuse until a visitor had arrived.
    if (transitionWhen == TransitionWhen::ExternalCall) m_TransitioningObjectPresent = true;
}

// A collider on a child of the travelling object (a capsule under Juno's root) counts as her.
static const GameObject& MovingObjectOf(const Collider2D& collider) {
    if (const Rigidbody2D* body = collider.attachedRigidbody()) return *body->gameObject();
    return *collider.gameObject();
}

// The collider's own object and the one carrying its rigidbody are both tried, so a layer set on
// just one of them is enough.
bool TransitionPoint::Matches(const Collider2D& other) const {
    return Matches(*other.gameObject()) || Matches(MovingObjectOf(other));
}

bool TransitionPoint::StandsIn(const Collider2D& visitor) const {
    const Collider2D* area = GetComponent<Collider2D>();
    // Without a collider of its own the exit has no area, so nobody can arrive in it.
    if (!area) return false;
    const GameObject& figure = MovingObjectOf(visitor);
    const Vector3 feet = figure.transform()->position();
    const Vector3 min = area->bounds().min(), max = area->bounds().max();
    // Only the bottom edge has a tolerance: with the area's bottom at 2.0, feet at 1.95 count and
    // feet at 1.85 do not.
    if (feet.x < min.x || feet.x > max.x || feet.y < min.y - k_FeetTolerance || feet.y > max.y) return false;
    const auto* motor = figure.GetComponent<CharacterController2D>();
    // A figure without the controller has no ground test to pass, so its position alone decides.
    return !motor || motor->IsGrounded();
}

void TransitionPoint::OnTriggerEnter2D(Collider2D* other) { Visit(other); }

// Every step inside: she may come in head first and stand up in the area later (landing, or
// climbing on).
void TransitionPoint::OnTriggerStay2D(Collider2D* other) { Visit(other); }

void TransitionPoint::Visit(Collider2D* other) {
    // Enter and every Stay step come through here, so m_VisitorArrived keeps one stay from
    // arriving again and again. A visitor who fails StandsIn leaves it unset and is tried again on
    // the next step.
    if (!other || m_VisitorArrived || !Matches(*other) || !StandsIn(*other)) return;
    m_VisitorArrived = true;
    Arrive();
}

void TransitionPoint::Arrive() {
    // Additive exits open their overlay whatever transitionWhen says, and leave the presence flag
    // alone; TransitionContinue sets it later.
    if (sceneLoadMode == LoadSceneMode::Additive) {
        if (InventoryAllows()) LaunchLevelPassUI();
        return;
    }
    // Set before the checks below, because an InteractPressed exit returns there and relies on the
    // flag in Update.
    m_TransitioningObjectPresent = true;
    if (!Idle() || transitionWhen != TransitionWhen::OnTriggerEnter) return;
    // With a page-passed screen named, the move itself waits until TransitionContinue is called.
    if (levelPassSceneName.empty()) TransitionInternal();
    else if (InventoryAllows()) LaunchLevelPassUI();
}

// Leaving re-arms the exit, so walking back in is a new arrival. It also stops the interact key
// from working outside the area.
void TransitionPoint::OnTriggerExit2D(Collider2D* other) {
    if (!other || !Matches(*other)) return;
    m_VisitorArrived = false;
    m_TransitioningObjectPresent = false;
}

void TransitionPoint::Update() {
    if (!Idle() || !m_TransitioningObjectPresent || transitionWhen != TransitionWhen::InteractPressed) return;
    const PlayerInput* input = PlayerInput::Instance();
    if (input && input->Interact.Down) TransitionInternal();
}

void TransitionPoint::Transition() {
    if (m_TransitioningObjectPresent && transitionWhen == TransitionWhen::ExternalCall) TransitionInternal();
}

void TransitionPoint::TeleportToDestination() {
    SceneTransitionDestination* destination = SceneController::GetDestination(transitionDestinationTag);
    // With no entrance for the tag in the loaded scenes, nothing happens, not even the fade.
    if (!destination) return;
    ObjectTeleporter::TeleportFaded(transitioningObject.get(), destination->transform()->position(),
                                    resetInputValuesOnTransition);
}

void TransitionPoint::TransitionContinue() {
    m_TransitioningObjectPresent = true;
    // Goes straight to TransitionInternal, since Arrive would turn to the overlay again instead of
    // moving on.
    if (Idle() && transitionWhen == TransitionWhen::OnTriggerEnter) TransitionInternal();
}

bool TransitionPoint::InventoryAllows() {
    if (!requiresInventoryCheck) return true;
    // An empty inventoryCheck falls back to a checker on this same object.
    InventoryChecker* checker = inventoryCheck ? inventoryCheck.get() : GetComponent<InventoryChecker>();
    InventoryController* inventory = inventoryController ? inventoryController.get() : InventoryController::Find();
    // A required check with no checker to make it refuses the exit.
    return checker && checker->CheckInventory(inventory);
}

void TransitionPoint::TransitionInternal() {
    // Asked here even though Arrive asks before an overlay: the other callers have not asked yet,
    // and the inventory may have changed while the overlay was open.
    if (!InventoryAllows()) return;
    // Returns even when a reference is missing, so a same-scene exit never falls through to
    // loading a scene.
    if (transitionType == TransitionType::SameScene) {
        if (transitioningObject && destinationTransform)
            ObjectTeleporter::Teleport(transitioningObject.get(), *destinationTransform->transform());
        return;
    }
    SceneController::TransitionToScene(*this);
}

void TransitionPoint::LaunchLevelPassUI() {
    // Once per page: walking out of the exit and back in must not stack a second screen.
    if (m_LevelPassLaunched) return;
    const std::string& overlay = sceneLoadMode == LoadSceneMode::Additive ? newSceneName : levelPassSceneName;
    // A page already lost (the clock ran out on the way) is not passed, and one page-passed
    // screen at a time.
    const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    // Comes before the launched flag is set, so a launch refused here can still happen on a later
    // arrival.
    if ((player && player->levelFailed) || Engine::Instance().scenes().GetSceneByName(overlay)) return;
    m_LevelPassLaunched = true;
    if (PlayerInput* input = PlayerInput::Instance()) {
        // The order matters: everything is released first and pause is then given back. The other
        // way round, pause would be lost too.
        input->ReleaseControl(false);
        input->Pause.GainControl();
    }
    // Recorded before the load starts, so the overlay can find the exit it has to continue
    // through.
    SceneController::Instance().transitionPointOfCurrentLevel = this;
    Engine::Instance().scenes().LoadSceneAsync(overlay, LoadSceneMode::Additive);
}

}  // namespace folio
