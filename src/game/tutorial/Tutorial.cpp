/*
 * Watches the player and the portals each frame and raises three events for the page's lesson,
 * each guarded by its own fired flag. Start switches both firing controls and the level timer off,
 * and the two Enable operations give the controls back one at a time. The second portal event is
 * followed by the arrows, which stay until DisablePortalArrows hides them.
 */
#include "tutorial/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "input/PlayerInput.h"
#include "levels/LevelTimer.h"
#include "player/PlayerCharacter.h"
#include "portals/PortalHolder.h"

namespace folio {

FOLIO_REGISTER(Tutorial) {
    type.Field("OnCreateFirstPortal", &Tutorial::OnCreateFirstPortal);
    type.Field("OnCreateSecondPortal", &Tutorial::OnCreateSecondPortal);
    type.Field("OnHanging", &Tutorial::OnHanging);
    type.Field("firedOnCreateFirstPortal", &Tutorial::firedOnCreateFirstPortal);
    type.Field("firedOnCreateSecondPortal", &Tutorial::firedOnCreateSecondPortal);
    type.Field("firedOnHanging", &Tutorial::firedOnHanging);
    type.Field("arrowTemplate", &Tutorial::arrowTemplate);
    type.Field("mainPortalAttachedArrow", &Tutorial::mainPortalAttachedArrow);
    type.Field("secondaryPortalAttachedArrow", &Tutorial::secondaryPortalAttachedArrow);
    type.Operation("EnableMainPortalInput", &Tutorial::EnableMainPortalInput);
    type.Operation("EnableSecondaryPortalInput", &Tutorial::EnableSecondaryPortalInput);
    type.Operation("DisablePortalArrows", &Tutorial::DisablePortalArrows);
}

void Tutorial::Start() {
    // Done once: if no PlayerInput exists yet, the controls are left as they are and Update does
    // not try again.
    if (PlayerInput* input = PlayerInput::Instance()) {
        input->FireMain.Disable();
        input->FireSecondary.Disable();
    }
    if (LevelTimer* timer = LevelTimer::Instance()) timer->DisableTimer();
}

void Tutorial::Update() {
    if (!firedOnHanging) {
        const PlayerCharacter* player = PlayerCharacter::PlayerInstance();
        if (player && player->IsHanging()) {
            // The flag is set before the event is raised, here and below, so a handler that throws
            // or leads back into Update cannot raise it a second time.
            firedOnHanging = true;
            OnHanging.Invoke();
        }
    }
    // Comes after the hanging check, which needs no portal holder and so works on a page without
    // one.
    const PortalHolder* holder = PortalHolder::Instance();
    if (!holder) return;
    // The two portal checks do not depend on each other: either event can come first, and both can
    // be raised in the same frame.
    if (!firedOnCreateFirstPortal && holder->IsPortalActive(true)) {
        firedOnCreateFirstPortal = true;
        OnCreateFirstPortal.Invoke();
    }
    if (!firedOnCreateSecondPortal && holder->IsPortalActive(false)) {
        firedOnCreateSecondPortal = true;
        OnCreateSecondPortal.Invoke();
        MakeArrows();
    }
}

void Tutorial::MakeArrows() {
    const PortalHolder* holder = PortalHolder::Instance();
    if (!holder || !arrowTemplate) return;
    // Above the main portal pointing down into it, below the secondary one pointing up.
    if (GameObject* portal = holder->GetMainPortal()) {
        // The offset follows the world's axes while the turn is added to the portal's own
        // rotation. A main portal at (4, 1) has its arrow at (4, 4), however the portal is turned.
        Transform* at = portal->transform();
        const Quaternion turn = at->rotation() * Quaternion::Euler(0, 0, 90);
        mainPortalAttachedArrow = Instantiate(arrowTemplate, at->position() + Vector3(0, 3, 0), turn, at);
    }
    if (GameObject* portal = holder->GetSecondaryPortal()) {
        // Same rule with the opposite turn: a secondary portal at (4, 1) has its arrow at (4,
        // -0.2).
        Transform* at = portal->transform();
        const Quaternion turn = at->rotation() * Quaternion::Euler(0, 0, -90);
        secondaryPortalAttachedArrow = Instantiate(arrowTemplate, at->position() + Vector3(0, -1.2f, 0), turn, at);
    }
}

void Tutorial::EnableMainPortalInput() {
    if (PlayerInput* input = PlayerInput::Instance()) input->FireMain.Enable();
}

void Tutorial::EnableSecondaryPortalInput() {
    if (PlayerInput* input = PlayerInput::Instance()) input->FireSecondary.Enable();
}

// The arrows are switched off, not destroyed, so both references stay usable. Each is checked by
// itself, so a call before the arrows exist, or with only one of them, does no harm.
void Tutorial::DisablePortalArrows() {
    if (GameObject* arrow = mainPortalAttachedArrow.get()) arrow->SetActive(false);
    if (GameObject* arrow = secondaryPortalAttachedArrow.get()) arrow->SetActive(false);
}

}  // namespace folio
