/*
 * Watches the box in front of a portal: leaving it clears the passage marks of a Portable, and on
 * request it lists the crates inside, which Portal::HandlePortalExitBlockers hands back for
 * shrinking and regrowing. Awake finds the parent portal and the box first; without a box the list
 * is empty, and without a portal leaving changes nothing.
 */
#include "portals/PortalExitChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "portals/Portable.h"
#include "portals/Portal.h"

namespace folio {

FOLIO_REGISTER(PortalExitChecker) {}

void PortalExitChecker::Awake() {
    portal = GetComponentInParent<Portal>();
    platformLayerMask = LayerMask::GetMask({"Platform"});
    m_box = GetComponent<BoxCollider2D>();
    if (!portal) Debug::LogWarning("PortalExitChecker '" + gameObject()->name() + "' belongs to no Portal");
}

std::vector<Portable*> PortalExitChecker::GetPortalExitBlockers() {
    std::vector<Portable*> blockers;
    const BoxCollider2D* box = m_box.get();
    if (!box) return blockers;
    const Bounds area = box->bounds();
    ContactFilter2D filter;
    filter.SetLayerMask(platformLayerMask);
    filter.useTriggers = Physics2D::queriesHitTriggers();
    // The query takes the box's world bounds, hence the angle of 0.
    const int count = Physics2D::OverlapBox(Vector2(area.center), Vector2(area.size()), 0, filter,
                                            blockingColliders.data(), k_MaxBlockingColliders);
    // The array is reused between queries, so entries from count onwards may be left over from an
    // earlier one.
    for (int i = 0; i < count; ++i) {
        GameObject* go = blockingColliders[i]->gameObject();
        if (!go->CompareTag("Portable")) continue;
        if (auto* portable = go->GetComponent<Portable>()) blockers.push_back(portable);
    }
    return blockers;
}

void PortalExitChecker::ShrinkBlockingObjects(const std::vector<Portable*>& blockingObjects) {
    for (Portable* p : blockingObjects) p->Shrink();
}

// Each object gets its own coroutine, so they all grow in step instead of one after another.
void PortalExitChecker::DelayedExpandBlockingObjects(const std::vector<Portable*>& blockingObjects) {
    for (Portable* p : blockingObjects) StartCoroutine(p->ExpandRoutine());
}

void PortalExitChecker::OnTriggerExit2D(Collider2D* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (!go || !go->CompareTag("Portable") || !portal) return;
    auto* portable = go->GetComponent<Portable>();
    // The mark must name this very portal. A crate that came out of the secondary portal and
    // crosses the main portal's box keeps its mark.
    if (!portable || portable->exitPortal != portal->GetExitPortal()) return;
    portable->exitPortal = Portable::ExitPortal::None;
    portable->isInPortalTransition = false;
    Debug::Log("Portal transition ended. " + gameObject()->name());
}

}  // namespace folio
