#pragma once
// Moves an object to a point: at once, or behind a black fade with the player's controls released
// meanwhile (a same-scene exit: levels/TransitionPoint finds the point). One lives for the whole
// run.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Transform;

class ObjectTeleporter final : public Component {
    FOLIO_TYPE(ObjectTeleporter)
public:
    static constexpr const char* k_ObjectName = "ObjectTeleporter";

    static ObjectTeleporter& Instance();
    static bool Transitioning();

    // To `destination` behind a black fade, the player's controls released meanwhile (and with
    // `resetInputValues`, let go).
    static void TeleportFaded(GameObject* object, Vector3 destination, bool resetInputValues);
    // At once, in the call.
    static void Teleport(GameObject* object, const Transform& destination);
    static void Teleport(GameObject* object, Vector3 destinationPosition);

    // Puts `object` at `position`: through its motor or body when it has one, so that the
    // physics step that follows does not pull it back.
    static void PlaceObject(GameObject& object, Vector3 position);

    void Awake() override;
    void OnDestroy() override;

private:
    Routine Transition(Ref<GameObject> object, bool releaseControl, bool resetValues, Vector3 position, bool fade);

    static Ref<ObjectTeleporter> s_Instance;
    bool m_Transitioning = false;
};

}  // namespace folio
