#pragma once
// A door that opens and closes by playing one opening animation forwards or backwards, so that
// a door closed half-way through opening swings back from where it stands.
//
// The door's animator has the states "StartOpening" and "DoorOpening" on layer 0 and a float
// parameter "Multiplier" that scales the opening's speed; its clips drive DoorPanel.openness.
// DoorPanel slides the door's solid panel (a kinematic body) up by `travel` as it opens. Closing,
// the panel never moves into a body in its way (a crate, Juno): it rests on it and goes on down
// once the way is clear.
//
// KeyPickup (a trigger) adds its key to the page's inventory when Juno touches it and goes.
// DoorTrigger (a trigger before the door) opens the door while Juno stands in it and closes it
// when she leaves; with requiresInventoryCheck, only when the checker beside it passes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace folio {

class Animator;
class Collider2D;
class InventoryChecker;
class InventoryController;
class Rigidbody2D;

class AutoDoor final : public Component {
    FOLIO_TYPE(AutoDoor)
public:
    Ref<Animator> animator;

    void OpenDoor();
    void CloseDoor();

    void Start() override;
};

class DoorPanel final : public Component {
    FOLIO_TYPE(DoorPanel)
public:
    float openness = 0;  // 0 closed .. 1 open, as the animation stands
    float travel = 3;    // units the panel rises when fully open
    Ref<Rigidbody2D> panel;

    // How open the panel is, which lags behind openness while something is in its way.
    float shownOpenness() const { return m_shown; }

    void Start() override;
    void FixedUpdate() override;

private:
    bool Blocked(Vector2 at) const;
    Vector2 m_closedPosition;
    float m_shown = 0;
};

class KeyPickup final : public Component {
    FOLIO_TYPE(KeyPickup)
public:
    std::string key;
    Ref<InventoryController> inventory;  // empty: the first inventory in the loaded scenes

    void OnTriggerEnter2D(Collider2D* other) override;
};

class DoorTrigger final : public Component {
    FOLIO_TYPE(DoorTrigger)
public:
    Ref<AutoDoor> door;
    bool requiresInventoryCheck = false;
    Ref<InventoryChecker> inventoryCheck;          // empty: the one on this object
    Ref<InventoryController> inventoryController;  // empty: the first in the loaded scenes

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};

// Juno, or a collider of hers (the capsule under her root).
bool IsPlayerCollider(const Collider2D* collider);

}  // namespace folio
