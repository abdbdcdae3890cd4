/*
 * Gives portal travellers their starting state and the change of size around a passage: Start
 * records the initial scale, Shrink cuts it down, and a coroutine restores it over two frames.
 */
#include "portals/Portable.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace folio {

FOLIO_REGISTER(Portable) {
    type.Field("isInPortalTransition", &Portable::isInPortalTransition);
    type.Field("isJustTeleported", &Portable::isJustTeleported);
    type.Field("exitPortal", &Portable::exitPortal);
    type.Operation("Shrink", &Portable::Shrink);
    type.Operation("DelayedExpand", &Portable::DelayedExpand);
}

void Portable::Start() { PortableSetup(); }

void Portable::PortableSetup() {
    isInPortalTransition = false;
    isJustTeleported = false;
    exitPortal = ExitPortal::None;
    initialScale = transform()->localScale();
}

void Portable::PlaceAfterPassage(Vector3 position) { transform()->SetPosition(position); }

// Scales from initialScale, not from the current size, so repeated calls do not add up: 2 becomes
// 0.5 however often this runs.
void Portable::Shrink() { transform()->SetLocalScale(initialScale / 4.0f); }

void Portable::DelayedExpand() { StartCoroutine(ExpandRoutine()); }

Routine Portable::ExpandRoutine() {
    // The routine may belong to another component, which can outlive this one.
    const Ref<Portable> self = this;
    // The object may be destroyed during either wait, so self is checked before the transform is
    // touched again.
    co_await NextFrame{};
    if (!self) co_return;
    transform()->SetLocalScale(initialScale / 2.0f);
    co_await NextFrame{};
    if (!self) co_return;
    transform()->SetLocalScale(initialScale);
}

}  // namespace folio
