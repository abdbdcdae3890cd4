#pragma once
// The area just in front of a portal: a child of the portal with a box trigger. An object that
// came out of this portal is re-armed (may enter it again) once it leaves the box. When Juno is
// about to come out of this portal, the crates standing in the box (colliders on the "Platform"
// layer whose objects are tagged "Portable") are her blockers: they and she are shrunk to a
// quarter of their size and grow back over the next two frames, so that she never lands inside
// a crate.

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <array>
#include <vector>

namespace folio {

class BoxCollider2D;
class Collider2D;
class Portable;
class Portal;

class PortalExitChecker : public Component {
    FOLIO_TYPE(PortalExitChecker)
public:
    // At most this many colliders are considered per query.
    static constexpr int k_MaxBlockingColliders = 10;

    Ref<Portal> portal;
    LayerMask platformLayerMask;

    void Awake() override;

    // The portables in the box, in the order the physics reports them; a new list each call.
    std::vector<Portable*> GetPortalExitBlockers();
    // A quarter of each one's initial size, at once.
    void ShrinkBlockingObjects(const std::vector<Portable*>& blockingObjects);
    // Half size one frame later and full size the frame after, run on this checker.
    void DelayedExpandBlockingObjects(const std::vector<Portable*>& blockingObjects);

    void OnTriggerExit2D(Collider2D* other) override;

private:
    Ref<BoxCollider2D> m_box;
    std::array<Collider2D*, k_MaxBlockingColliders> blockingColliders{};
};

}  // namespace folio
