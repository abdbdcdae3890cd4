/*
 * Moves an object to a new place, either through a transition point, with the player's control
 * released and a black fade around the move, or straight to a transform or position with neither.
 * The static Teleport calls end in one coroutine, started on a single instance that is made on
 * first need. That coroutine raises the transition flag at its start and lowers it at its end.
 */
#include "foundation/ObjectTeleporter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/RunSingleton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FollowCamera.h"
#include "foundation/CharacterController2D.h"
#include "input/PlayerInput.h"
#include "levels/SceneController.h"
#include "levels/TransitionPoint.h"
#include "ui/ScreenFader.h"

namespace folio {

Ref<ObjectTeleporter> ObjectTeleporter::s_Instance;

FOLIO_REGISTER(ObjectTeleporter) {}

ObjectTeleporter& ObjectTeleporter::Instance() {
    return *RunSingleton::Find(s_Instance, [] { return RunSingleton::MakeOnNewObject<ObjectTeleporter>(k_ObjectName); });
}

// Reads the stored reference instead of calling Instance(), so asking never creates a teleporter;
// with none stored the answer is false.
bool ObjectTeleporter::Transitioning() { return s_Instance && s_Instance->m_Transitioning; }

void ObjectTeleporter::Awake() {
    if (!RunSingleton::Claim(s_Instance, *this)) return;
    m_PlayerInput = PlayerInput::Instance();
}

void ObjectTeleporter::OnDestroy() { RunSingleton::Release(s_Instance, *this); }

void ObjectTeleporter::Teleport(const TransitionPoint& transitionPoint) {
    // Looked up before Instance(), so a tag without a destination neither creates the teleporter
    // nor starts a fade.
    SceneTransitionDestination* destination = SceneController::GetDestination(transitionPoint.transitionDestinationTag);
    if (!destination) return;
    ObjectTeleporter& teleporter = Instance();
    teleporter.StartCoroutine(teleporter.Transition(transitionPoint.transitioningObject, true,
                                                    transitionPoint.resetInputValuesOnTransition,
                                                    destination->transform()->position(), true));
}

void ObjectTeleporter::Teleport(GameObject* object, const Transform& destination) {
    Teleport(object, destination.position());
}

void ObjectTeleporter::Teleport(GameObject* object, Vector3 destinationPosition) {
    ObjectTeleporter& teleporter = Instance();
    teleporter.StartCoroutine(teleporter.Transition(object, false, false, destinationPosition, false));
}

namespace {
// A camera following the moved object (or a point on it) jumps with it rather than gliding
// across the page.
void SnapCamerasOn(const GameObject& object) {
    for (FollowCamera* rig : FindObjectsOfType<FollowCamera>())
        for (const Transform* t = rig->follow.get(); t; t = t->parent())
            if (t->gameObject() == &object) {
                rig->SnapToTarget();
                break;
            }
}
}  // namespace

void ObjectTeleporter::PlaceObject(GameObject& object, Vector3 position) {
    SnapCamerasOn(object);
    // Exactly one branch places the object: the controller wins even when there is a body too, and
    // the transform is written only when there is neither. The first two take x and y alone, so
    // the given z is dropped.
    if (auto* motor = object.GetComponent<CharacterController2D>()) {
        motor->Teleport({position.x, position.y});
    } else if (auto* body = object.GetComponent<Rigidbody2D>()) {
        body->SetPosition({position.x, position.y});
    } else {
        object.transform()->SetPosition(position);
    }
}

// The object is held as a Ref because the fade-out spans frames. If it has gone by the time the
// screen is black, nothing is placed, but the fade-in and the return of control still run.
Routine ObjectTeleporter::Transition(Ref<GameObject> object, bool releaseControl, bool resetValues, Vector3 position,
                                     bool fade) {
    m_Transitioning = true;
    // Awake may have found no PlayerInput yet, so an empty reference is looked up again at each
    // transition.
    if (!m_PlayerInput) m_PlayerInput = PlayerInput::Instance();
    if (releaseControl && m_PlayerInput) m_PlayerInput->ReleaseControl(resetValues);
    if (fade) co_await StartCoroutine(ScreenFader::FadeSceneOut(ScreenFader::FadeType::Black));
    if (object) PlaceObject(*object, position);
    if (fade) co_await StartCoroutine(ScreenFader::FadeSceneIn());
    if (releaseControl && m_PlayerInput) m_PlayerInput->GainControl();
    m_Transitioning = false;
}

}  // namespace folio
