#include "world/PageCameraBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/FollowCamera.h"
#include "world/PageBounds.h"

namespace folio {

FOLIO_REGISTER(PageCameraBounds) { type.Field("margin", &PageCameraBounds::margin); }

FollowCamera* PageCameraBounds::Rig() {
    if (FollowCamera* rig = m_rig.get(); rig && !rig->IsDestroyRequested()) return rig;
    m_rig = GetComponent<FollowCamera>();
    return m_rig.get();
}

void PageCameraBounds::LateUpdate() {
    FollowCamera* rig = Rig();
    if (!rig) return;
    const std::optional<Rect> page = PageWorldBounds();
    rig->confine = page.has_value();
    if (page) rig->bounds = {page->x - margin, page->y - margin, page->width + 2 * margin, page->height + 2 * margin};
}

}  // namespace folio
