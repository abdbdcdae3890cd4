/*
 * Each teleport runs one coroutine, Transition, on the single instance that Instance finds or
 * makes. Its flags choose between a plain move and a faded one, where controls are released, the
 * screen goes dark, the object is placed, the screen comes back and the controls return, in that
 * order. PlaceObject does the actual move and can also be called alone.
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
#include "foundation/PlayerControls.h"
#include "foundation/ScreenFade.h"

namespace folio {

Ref<ObjectTeleporter> ObjectTeleporter::s_Instance;

FOLIO_REGISTER(ObjectTeleporter) {}

ObjectTeleporter& ObjectTeleporter::Instance() {
    return *RunSingleton::Find(s_Instance,
                               [] { return RunSingleton::MakeOnNewObject<ObjectTeleporter>(k_ObjectName); });
}

// Reads s_Instance directly instead of calling Instance, so asking the question never creates a
// teleporter.
bool ObjectTeleporter::Transitioning() { return s_Instance && s_Instance->m_Transitioning; }

void ObjectTeleporter::Awake() { RunSingleton::Claim(s_Instance, *this); }

void ObjectTeleporter::OnDestroy() { RunSingleton::Release(s_Instance, *this); }

void ObjectTeleporter::TeleportFaded(GameObject* object, Vector3 destination, bool resetInputValues) {
    ObjectTeleporter& teleporter = Instance();
    teleporter.StartCoroutine(teleporter.Transition(object, true, resetInputValues, destination, true));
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
    // Climbs from the follow target through its parents, so a camera following a child of the
    // moved object counts too. A camera with no target skips the inner loop.
    for (FollowCamera* rig : FindObjectsOfType<FollowCamera>())
        for (const Transform* t = rig->follow.get(); t; t = t->parent())
            if (t->gameObject() == &object) {
                rig->SnapToTarget();
                // Ends the climb for this camera only; the remaining cameras are still checked.
                break;
            }
}
}  // namespace

void ObjectTeleporter::PlaceObject(GameObject& object, Vector3 position) {
    SnapCamerasOn(object);
    // The motor is tried before the body, so an object with both moves through its motor. These
    // two branches drop z; only the plain transform takes all three coordinates.
    if (auto* motor = object.GetComponent<CharacterController2D>()) {
        motor->Teleport({position.x, position.y});
    } else if (auto* body = object.GetComponent<Rigidbody2D>()) {
        body->SetPosition({position.x, position.y});
    } else {
        object.transform()->SetPosition(position);
    }
}

Routine ObjectTeleporter::Transition(Ref<GameObject> object, bool releaseControl, bool resetValues, Vector3 position,
                                     bool fade) {
    m_Transitioning = true;
    if (releaseControl) PlayerControls::Release(resetValues);
    if (fade) co_await StartCoroutine(ScreenFade::Out(ScreenFade::Type::Black));
    // The object may have been destroyed during the fade out, so the reference is tested again
    // here. If it is gone, the fade in and the return of the controls still happen.
    if (object) PlaceObject(*object, position);
    if (fade) co_await StartCoroutine(ScreenFade::In());
    if (releaseControl) PlayerControls::Gain();
    m_Transitioning = false;
}

}  // namespace folio
