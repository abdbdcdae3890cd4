#pragma once
// The logic of a teaching page. Before the first frame it locks both portal triggers and hides
// the page's clock; then it watches for three milestones, raising each event once per load:
// Juno hangs from a ledge for the first time, the main portal exists, the secondary portal
// exists. Once both portals exist, an arrow points out each of them (children of the portals,
// so they follow a portal placed anew). The page wires these events to monologues, finger
// gestures and the bound operations below, which unlock the triggers one at a time.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Tutorial : public Component {
    FOLIO_TYPE(Tutorial)
public:
    Event<> OnCreateFirstPortal;
    Event<> OnCreateSecondPortal;
    Event<> OnHanging;
    bool firedOnCreateFirstPortal = false, firedOnCreateSecondPortal = false, firedOnHanging = false;
    TemplateHandle arrowTemplate;
    Ref<GameObject> mainPortalAttachedArrow, secondaryPortalAttachedArrow;

    void EnableMainPortalInput();
    void EnableSecondaryPortalInput();
    // Hides both arrows; they stay with their portals.
    void DisablePortalArrows();

    void Start() override;
    void Update() override;

private:
    void MakeArrows();
};

}  // namespace folio
