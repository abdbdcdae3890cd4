/*
 * Links a door's trigger, its animation and its solid panel, and lets keys be collected.
 * DoorTrigger, after an optional inventory check, calls OpenDoor or CloseDoor, which only steer
 * the animator; openness then changes with the animation, and DoorPanel turns it into panel
 * movement in each physics step. IsPlayerCollider gates the triggers.
 */
#include "levels/AutoDoor.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "levels/InventoryController.h"
#include "player/PlayerCharacter.h"

#include <algorithm>
#include <array>

namespace folio {

FOLIO_REGISTER(AutoDoor) {
    type.Field("animator", &AutoDoor::animator);
    type.Operation("OpenDoor", &AutoDoor::OpenDoor);
    type.Operation("CloseDoor", &AutoDoor::CloseDoor);
}

FOLIO_REGISTER(DoorPanel) {
    type.Field("openness", &DoorPanel::openness);
    type.Field("travel", &DoorPanel::travel);
    type.Field("panel", &DoorPanel::panel);
    type.Field("m_shown", &DoorPanel::m_shown);
}

FOLIO_REGISTER(KeyPickup) {
    type.Field("key", &KeyPickup::key);
    type.Field("inventory", &KeyPickup::inventory);
}

FOLIO_REGISTER(DoorTrigger) {
    type.Field("door", &DoorTrigger::door);
    type.Field("requiresInventoryCheck", &DoorTrigger::requiresInventoryCheck);
    type.Field("inventoryCheck", &DoorTrigger::inventoryCheck);
    type.Field("inventoryController", &DoorTrigger::inventoryController);
}

void AutoDoor::Start() {
    if (!animator) animator = GetComponent<Animator>();
}

void AutoDoor::OpenDoor() {
    Debug::Log("Opening door");
    if (!animator) return;
    animator->Play("StartOpening", -1, 0);
    animator->SetFloat("Multiplier", 2);
}

void AutoDoor::CloseDoor() {
    Debug::Log("Closing door");
    if (!animator) return;
    // The time is capped at 1 so that a finished opening runs back from its fully open end. A door
    // caught at 0.4 swings back from 0.4; a reading of 3.7 starts from 1.
    const float t = std::min(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    animator->SetFloat("Multiplier", -2);
    animator->Play("DoorOpening", 0, t);
}

void DoorPanel::Start() {
    // The panel's position at this moment counts as closed, whatever openness says, so the scene
    // must place it shut.
    if (panel) m_closedPosition = panel->position();
    m_shown = std::clamp(openness, 0.0f, 1.0f);
}

// Tells whether a body that is not static would overlap the panel at the given position. Colliders
// without a body and the panel itself do not count; a panel without a box is never blocked.
bool DoorPanel::Blocked(Vector2 at) const {
    const BoxCollider2D* box = panel ? panel->GetComponent<BoxCollider2D>() : nullptr;
    if (!box) return false;
    // A hair smaller than the panel, so that what merely touches its faces is no obstacle.
    const Vector2 size{box->size().x - 0.04f, box->size().y - 0.04f};
    std::array<Collider2D*, 8> hits{};
    const int n = Physics2D::OverlapBox(at + box->offset(), size, 0, ContactFilter2D{}, hits.data(),
                                        static_cast<int>(hits.size()));
    for (int i = 0; i < n; ++i) {
        const Rigidbody2D* body = hits[static_cast<size_t>(i)]->attachedRigidbody();
        if (body && body != panel.get() && body->bodyType() != RigidbodyType2D::Static) return true;
    }
    return false;
}

void DoorPanel::FixedUpdate() {
    if (!panel) return;
    const float want = std::clamp(openness, 0.0f, 1.0f);
    // Opening follows the animation at once and tests nothing; only the way down is checked.
    if (want >= m_shown) {
        m_shown = want;
    } else {
        // Down step by step, as far as the way is clear.
        const float step = std::max(0.02f, 0.05f / std::max(travel, 0.1f));
        // With travel 3 the step is max(0.02, 0.0167) = 0.02, or 0.06 units. Going from 0.5 to
        // 0.45 tries 0.48, 0.46 and 0.45; if 0.46 is blocked, the panel stays at 0.48 and the next
        // physics step tries again.
        float next = m_shown;
        while (next > want) {
            const float tryAt = std::max(want, next - step);
            if (Blocked(m_closedPosition + Vector2{0, tryAt * travel})) break;
            next = tryAt;
        }
        m_shown = next;
    }
    panel->MovePosition(m_closedPosition + Vector2{0, m_shown * travel});
}

bool IsPlayerCollider(const Collider2D* collider) {
    if (!collider) return false;
    const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
    if (!player) return false;
    // A collider on a child object is recognised through the body it is attached to, one without a
    // body through its own object.
    const Rigidbody2D* body = collider->attachedRigidbody();
    const GameObject* mover = body ? body->gameObject() : collider->gameObject();
    return mover == player->gameObject() || collider->gameObject() == player->gameObject();
}

void KeyPickup::OnTriggerEnter2D(Collider2D* other) {
    if (!IsPlayerCollider(other)) return;
    InventoryController* target = inventory ? inventory.get() : InventoryController::Find();
    // Without an inventory the key stays active, so a later touch can still collect it.
    if (!target) {
        Debug::LogWarning("The key '" + key + "' found no inventory in the page to go into");
        return;
    }
    target->AddItem(key);
    gameObject()->SetActive(false);
}

void DoorTrigger::OnTriggerEnter2D(Collider2D* other) {
    if (!IsPlayerCollider(other) || !door) return;
    if (requiresInventoryCheck) {
        InventoryChecker* checker = inventoryCheck ? inventoryCheck.get() : GetComponent<InventoryChecker>();
        InventoryController* inventory = inventoryController ? inventoryController.get() : InventoryController::Find();
        // A missing checker counts as a failed check, and the door stays shut.
        if (!checker || !checker->CheckInventory(inventory)) return;
    }
    door->OpenDoor();
}

// The test for a shut door needs a DoorPanel on the door's own object; a door without one is told
// to close whenever the player leaves.
void DoorTrigger::OnTriggerExit2D(Collider2D* other) {
    if (!IsPlayerCollider(other) || !door) return;
    // Only a door this trigger opened closes again; shut doors stay as they are.
    if (const DoorPanel* panel = door->GetComponent<DoorPanel>(); panel && panel->openness <= 0) return;
    door->CloseDoor();
}

}  // namespace folio
