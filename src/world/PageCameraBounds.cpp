/*
 * Each LateUpdate copies the page's rectangle, widened by the margin, to the follow camera on the
 * same object.
 */
#include "world/PageCameraBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/FollowCamera.h"
#include "world/PageBounds.h"

namespace folio {

FOLIO_REGISTER(PageCameraBounds) {
    type.Field("margin", &PageCameraBounds::margin);
}

void PageCameraBounds::LateUpdate() {
    FollowCamera* rig = GetComponent<FollowCamera>();
    if (!rig) return;
    const std::optional<Rect> page = PageWorldBounds();
    rig->confine = page.has_value();
    // The margin counts on both sides: a page 20 wide with margin 1 gives 22.
    if (page) rig->bounds = {page->x - margin, page->y - margin, page->width + 2 * margin, page->height + 2 * margin};
}

}  // namespace folio
