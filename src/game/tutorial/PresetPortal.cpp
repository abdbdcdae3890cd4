#include "tutorial/PresetPortal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "portals/PortalHolder.h"

#include <cmath>

namespace folio {

FOLIO_REGISTER(PresetPortal) {
    type.Field("isMainPortal", &PresetPortal::isMainPortal);
    type.Field("normalDegrees", &PresetPortal::normalDegrees);
}

// In Update rather than Start: the holder comes with Juno and sets its portals up when it
// starts, which may be after this object's start.
void PresetPortal::Update() {
    if (m_Placed) return;
    PortalHolder* holder = PortalHolder::Instance();
    if (!holder) return;
    m_Placed = true;
    const float radians = normalDegrees * Mathf::Deg2Rad;
    const Vector2 normal{std::cos(radians), std::sin(radians)};
    if (!holder->SpawnPortal(Vector2(transform()->position()), normal, isMainPortal, false))
        Debug::LogWarning("PresetPortal '" + name() + "': the surface here cannot take a portal");
}

}  // namespace folio
